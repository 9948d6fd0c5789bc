#include "engine/assets/picture_header.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <pugixml.hpp>

namespace engine {
namespace {

uint32_t BigEndian32(std::string_view bytes, size_t at) {
    auto byte = [&](size_t i) { return uint32_t(uint8_t(bytes[at + i])); };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

// QOI: "qoif", width, height. PNG: signature, then the IHDR chunk with width, height.
void ReadBinaryHeader(std::string_view bytes, std::string_view format, PictureHeader& header) {
    size_t at = format == "QOI"                                                                            ? 4
                : format == "PNG" && bytes.size() >= 24 && bytes.substr(12, 4) == std::string_view("IHDR") ? 16
                                                                                                           : 0;
    if (at == 0 || bytes.size() < at + 8) return;
    uint32_t w = BigEndian32(bytes, at), h = BigEndian32(bytes, at + 4);
    if (w == 0 || h == 0) return;  // not a picture the decoder reads
    header.width = w;
    header.height = h;
}

// An SVG length in pixels, at the 96 pixels to the inch SVG defines; nothing for a percentage
// (of a viewport the picture does not have) or text that is no length. An em is taken as 16
// pixels, more than the rasteriser's default font size, so that no picture passes by it.
std::optional<double> SvgLength(const char* text) {
    const char* end = text + std::strlen(text);
    while (text < end && std::isspace(static_cast<unsigned char>(*text))) ++text;
    double value = 0;
    auto [rest, ec] = std::from_chars(text, end, value);
    if (ec != std::errc() || !(value > 0)) return std::nullopt;
    std::string_view unit(rest, size_t(end - rest));
    while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) unit.remove_suffix(1);
    if (unit == "%") return std::nullopt;
    const struct {
        std::string_view unit;
        double pixels;
    } units[] = {{"pt", 96.0 / 72}, {"pc", 16}, {"mm", 96 / 25.4}, {"cm", 96 / 2.54},
                 {"in", 96},        {"em", 16}, {"ex", 16}};
    for (auto& u : units)
        if (unit == u.unit) return value * u.pixels;
    return value;  // plain numbers and "px"; the rasteriser reads other units as pixels as well
}

// The width and height of "min-x min-y width height", separated by spaces or commas.
void ReadViewBox(const char* text, std::optional<double>& width, std::optional<double>& height) {
    double numbers[4];
    const char* at = text;
    const char* end = text + std::strlen(text);
    for (double& n : numbers) {
        while (at < end && (std::isspace(static_cast<unsigned char>(*at)) || *at == ',')) ++at;
        auto [rest, ec] = std::from_chars(at, end, n);
        if (ec != std::errc()) return;
        at = rest;
    }
    if (!width && numbers[2] > 0) width = numbers[2];
    if (!height && numbers[3] > 0) height = numbers[3];
}

void ReadSvgHeader(std::string_view bytes, PictureHeader& header) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default);
    if (!parsed) {
        header.refusal = "is not a whole SVG document: " + std::string(parsed.description()) + " at byte " +
                         std::to_string(parsed.offset);
        return;
    }
    pugi::xml_node svg = doc.document_element();
    if (std::strcmp(svg.name(), "svg") != 0) {
        header.refusal = "is not an SVG document: its root element is <" + std::string(svg.name()) + ">";
        return;
    }
    header.width = SvgLength(svg.attribute("width").value());
    header.height = SvgLength(svg.attribute("height").value());
    ReadViewBox(svg.attribute("viewBox").value(), header.width, header.height);
    if (!header.width || !header.height)
        header.refusal = "declares no size: give its <svg> element a width and a height, or a viewBox";
}

}  // namespace

PictureHeader ReadPictureHeader(std::string_view bytes, std::string_view format) {
    PictureHeader header;
    if (format == "SVG") ReadSvgHeader(bytes, header);
    else ReadBinaryHeader(bytes, format, header);
    if (!header.refusal.empty() || !header.width || !header.height) return header;
    // Rasterising rounds a fractional size up; the comparisons also refuse infinity.
    double w = std::ceil(*header.width), h = std::ceil(*header.height);
    if (!(w <= kMaxPictureSide && h <= kMaxPictureSide && w * h <= double(kMaxPicturePixels))) {
        auto whole = [](double v) {
            if (v < 1e15) return std::to_string((long long)v);
            char text[32];
            return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
        };
        header.refusal = "declares " + whole(w) + " x " + whole(h) + " pixels, more than a picture may have (" +
                         std::to_string(kMaxPictureSide) + " on a side, " + std::to_string(kMaxPicturePixels) +
                         " in all)";
    }
    return header;
}

}  // namespace engine
