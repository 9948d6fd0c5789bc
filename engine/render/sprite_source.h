// How drawing reads a sprite asset: its pixels, the part of them that is the sprite, its pixels
// per world unit and its pivot. The one place that knows the sprite asset's accessors.
#pragma once

#include <memory>

#include "engine/render/draw.h"

namespace engine {

class Sprite;

namespace detail {

struct SpriteGeometry {
    ImageSource source;
    float width = 0.0f;  // pixels of the sprite's part
    float height = 0.0f;
    float pixelsPerUnit = 100.0f;  // never zero or negative
    Vec2 pivot{0.5f, 0.5f};        // fraction of the part, from its bottom-left
};

// Empty geometry (no pixels) for a missing sprite or one that cannot be decoded.
SpriteGeometry GeometryOf(const std::shared_ptr<Sprite>& sprite);

}  // namespace detail
}  // namespace engine
