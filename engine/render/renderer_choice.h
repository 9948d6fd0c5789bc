// RendererChoice: which SDL renderer a window draws with, decided from what was asked and from
// the name the accelerated renderer gives its rasteriser (OpenGL's renderer string).
//
// - Software: SDL's software renderer on the window surface, whatever the machine has.
// - Accelerated: the accelerated renderer (OpenGL or what the system offers), even where it
//   draws on the processor.
// - Auto: the accelerated renderer, unless it names a software rasteriser (llvmpipe, softpipe,
//   swrast, SwiftShader ...). Such a rasteriser draws every textured quad of the frame through
//   a general pipeline on the processor, which is several times slower than SDL's software
//   renderer copying the same pictures; it also loads a compiler library that costs tens of
//   megabytes.
// ChooseRenderer is a pure function; VideoOutput::OpenWindow gathers its inputs (and where no
// graphics device exists, skips making an OpenGL context only to learn its name).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class RendererOption { Auto, Software, Accelerated };

// "auto", "software", "accelerated"; nothing for any other text.
std::optional<RendererOption> ParseRendererOption(std::string_view text);
const char* RendererOptionName(RendererOption option);

// True when an OpenGL renderer string names a rasteriser that runs on the processor.
bool IsSoftwareRasteriser(std::string_view glRenderer);

struct RendererChoice {
    bool software = false;
    std::string reason;  // why, in words for the trace: what was asked, the rasteriser's name
};

// `glRenderer` is the accelerated renderer's OpenGL renderer string, "" when it has none (not
// OpenGL, or not made).
RendererChoice ChooseRenderer(RendererOption option, std::string_view glRenderer);

}  // namespace engine
