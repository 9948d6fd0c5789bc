/*
 * Picks between the software and the accelerated renderer by comparing strings alone.
 * ChooseRenderer obeys an explicit option and consults IsSoftwareRasteriser only for Auto, wording
 * the reason through Named. Parsing compares against RendererOptionName, so both directions share
 * one set of spellings.
 */
#include "engine/render/renderer_choice.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

bool ContainsIgnoringCase(std::string_view text, std::string_view word) {
    // std::tolower is undefined for negative values other than EOF, hence the cast for bytes above
    // 127.
    auto lower = [](char c) { return char(std::tolower(static_cast<unsigned char>(c))); };
    return std::search(text.begin(), text.end(), word.begin(), word.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

std::string Named(std::string_view glRenderer) {
    return glRenderer.empty() ? std::string("names no OpenGL rasteriser") : "draws with " + std::string(glRenderer);
}

}  // namespace

std::optional<RendererOption> ParseRendererOption(std::string_view text) {
    // The match is exact and case-sensitive: "Software" yields nothing.
    for (RendererOption option : {RendererOption::Auto, RendererOption::Software, RendererOption::Accelerated})
        if (text == RendererOptionName(option)) return option;
    return std::nullopt;
}

const char* RendererOptionName(RendererOption option) {
    switch (option) {
        case RendererOption::Software: return "software";
        case RendererOption::Accelerated: return "accelerated";
        // Auto shares the final return with values outside the enum.
        case RendererOption::Auto: break;
    }
    return "auto";
}

// A name counts wherever it appears in the string, so a version or wrapper around it does no harm.
// An empty string matches none, which leaves Auto on the accelerated renderer.
bool IsSoftwareRasteriser(std::string_view glRenderer) {
    // Mesa's rasterisers (also behind zink: "zink (llvmpipe ...)"), Google's, and the ones
    // Windows and macOS fall back on.
    for (std::string_view name : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader",
                                  "microsoft basic render", "gdi generic", "apple software renderer"})
        if (ContainsIgnoringCase(glRenderer, name)) return true;
    return false;
}

RendererChoice ChooseRenderer(RendererOption option, std::string_view glRenderer) {
    switch (option) {
        case RendererOption::Software: return {true, "asked for: software"};
        case RendererOption::Accelerated: return {false, "asked for: accelerated; it " + Named(glRenderer)};
        case RendererOption::Auto: break;
    }
    if (IsSoftwareRasteriser(glRenderer))
        return {true, "auto: the accelerated renderer " + Named(glRenderer) + ", a software rasteriser"};
    return {false, "auto: the accelerated renderer " + Named(glRenderer)};
}

}  // namespace engine
