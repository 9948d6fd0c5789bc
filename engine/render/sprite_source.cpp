/*
 * Turns a sprite asset into the plain sizes, scale and pivot that drawing and bounds work from,
 * leaving the defaults when there is nothing to draw.
 */
#include "engine/render/sprite_source.h"

#include <cmath>

#include "engine/assets/sprite.h"

namespace engine::detail {

SpriteGeometry GeometryOf(const std::shared_ptr<Sprite>& sprite) {
    SpriteGeometry g;
    if (!sprite || sprite->Width() <= 0 || sprite->Height() <= 0) return g;
    g.source = {sprite, sprite->Width(), sprite->Height(), {}};
    g.width = float(sprite->Width());
    g.height = float(sprite->Height());
    // Callers divide by this, so zero, negative, infinite and NaN values become 100.
    g.pixelsPerUnit =
        std::isfinite(sprite->pixelsPerUnit) && sprite->pixelsPerUnit > 0.0f ? sprite->pixelsPerUnit : 100.0f;
    g.pivot = sprite->pivot;
    return g;
}

}  // namespace engine::detail
