// CookPictures: the build step that rasterises every SVG picture of a resource root once, ahead
// of the game, into a "cooked" root of the same layout: <name>.svg becomes <name>.qoi, and the
// picture's settings file <name>.sprite.json is copied beside it. The game searches the cooked
// root before the source root, so it decodes QOI instead of rasterising SVG at run time.
//
// - Mirrors: an output older than its source or than the cooking program is made again; an
//   output whose source is gone is removed; up-to-date outputs are left alone.
// - Files are written beside their final place and renamed over it, so a cooked root never holds
//   a half-written picture.
// - A picture that cannot be rasterised or written is a problem naming the file; its output is
//   removed (the game then falls back to the SVG) and cooking goes on with the others. So is one
//   the game refuses on its header (engine/assets/picture_header.h), before it is rasterised.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace cook {

struct CookReport {
    int cooked = 0;   // pictures (and settings files) written
    int current = 0;  // already up to date
    int removed = 0;  // outputs whose source is gone
    std::vector<std::string> problems;
};

// `toolTime` is when the cooking program was built: outputs older than it are made again.
CookReport CookPictures(const std::filesystem::path& source, const std::filesystem::path& cooked,
                        std::filesystem::file_time_type toolTime = std::filesystem::file_time_type::min());

}  // namespace cook
