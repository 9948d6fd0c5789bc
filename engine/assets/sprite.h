// Sprite: a picture from the resource store (PNG, or SVG rasterised at its own size), kept as a
// 32-bit ARGB SDL_Surface (the layout renderers draw from without a converted copy) that the
// sprite owns for its whole life.
//
// - pixelsPerUnit (default 100) maps pixels to world units; pivot is the point the sprite is
//   placed by, as a fraction of its size with (0, 0) the bottom-left corner and (1, 1) the
//   top-right one (default the centre).
// - Both come from an optional settings file beside the picture, "<name>.sprite.json":
//     { "pixelsPerUnit": 64, "pivot": [0.5, 0] }
// - Renderers make textures from Surface(); the sprite never changes after loading.
// - An SVG loaded from the store is rasterised when its pixels are first needed (Surface, Width,
//   Height), on the main thread: a level's large backgrounds cost memory and start-up time only
//   once they are shown. A picture that then fails to rasterise is logged once and draws nothing.
#pragma once

#include <memory>
#include <string>

#include "engine/assets/asset.h"
#include "engine/math/vector.h"

struct SDL_Surface;

namespace engine {

class Sprite : public Asset {
public:
    static const AssetKind& Kind();

    // Decodes PNG or SVG bytes; `format` is "PNG" or "SVG". Throws AssetError when they are broken.
    static std::shared_ptr<Sprite> FromBytes(const std::string& bytes, const char* format, const std::string& nameForErrors);
    // Keeps SVG bytes to rasterise on first use; throws AssetError when they are not an SVG picture.
    static std::shared_ptr<Sprite> DeferredSvg(std::string bytes, const std::string& nameForErrors);

    ~Sprite() override;
    // The pixels, rasterised first when they are still pending; nullptr when that failed.
    SDL_Surface* Surface() const;
    int Width() const;
    int Height() const;
    Vec2 SizeInUnits() const { return {float(Width()) / pixelsPerUnit, float(Height()) / pixelsPerUnit}; }

    float pixelsPerUnit = 100.0f;
    Vec2 pivot{0.5f, 0.5f};

private:
    explicit Sprite(SDL_Surface* surface) : surface_(surface) {}

    mutable SDL_Surface* surface_;
    mutable std::string pendingSvg_;
    std::string name_;
};

}  // namespace engine
