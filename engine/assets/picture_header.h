// PictureHeader: what a picture file says about itself before any pixel of it is decoded — the
// size it declares — and whether it may be decoded at all. Used by sprites when they load and by
// the picture cooker before it rasterises.
//
// Decoding makes width x height x 4 bytes at once, however small the file: a 100-byte PNG can
// claim 60000 x 60000. So a picture is refused on what it declares, when that is over the limit
// below (larger than any picture the game could draw):
//   at most kMaxPictureSide pixels on a side and kMaxPicturePixels pixels in all.
//
// - QOI and PNG: the width and height of the header.
// - SVG: the root <svg> element's width and height (px, pt, pc, mm, cm, in, em, ex; a percentage
//   counts as not given), each falling back to the viewBox's. An SVG that declares no size would
//   be drawn at the size of its shapes, which nothing bounds, so it is refused too, and so is one
//   that is not a whole XML document (cut short, say): the rasteriser draws what it can of it.
// Pure functions of the bytes; safe on any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

inline constexpr int kMaxPictureSide = 8192;
inline constexpr long long kMaxPicturePixels = 64LL * 1024 * 1024;

struct PictureHeader {
    // The size in pixels, when the bytes declare one (an SVG's may have a fraction).
    std::optional<double> width, height;
    // Why the picture must not be decoded; "" when it may. Reads as the rest of a sentence that
    // begins with the file's name: "declares 60000 x 60000 pixels, ...".
    std::string refusal;
};

// `format` is "QOI", "PNG" or "SVG". Bytes without a readable header (a QOI or PNG that is not
// one) declare nothing and are not refused here: their decoder says what is wrong.
PictureHeader ReadPictureHeader(std::string_view bytes, std::string_view format);

}  // namespace engine
