// SpriteRenderer: draws a sprite asset at its scene object's transform for every camera whose
// culling mask holds the object's layer.
//
// - Size in the world: the sprite's pixels / its pixels per unit (100 unless the sprite says
//   otherwise) × the transform's lossy scale. The sprite's pivot sits on the transform's world
//   position; rotation about z turns it around the pivot.
// - flipX / flipY mirror the picture around the pivot (a negative scale mirrors as well).
// - Sprites draw in increasing sortingOrder; equal orders draw the farther one (larger z) first,
//   then in the order they were enabled. A disabled renderer draws nothing.
// - color multiplies the sprite's pixels (alpha 0 draws nothing).
#pragma once

#include <memory>

#include "engine/math/vector.h"
#include "engine/reflect/class_builder.h"
#include "engine/scene/component.h"

namespace engine {

class Sprite;

// An axis-aligned box in world units.
struct Bounds {
    Vec3 center;
    Vec3 extents;  // half the size
    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    Vec3 Size() const { return extents * 2.0f; }
};

class SpriteRenderer : public Component {
public:
    SpriteRenderer() = default;
    std::shared_ptr<Sprite> sprite;
    Color color;
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;

    // The world box the sprite covers now (rotation included); zero size without a sprite.
    Bounds GetBounds() const;

    static void Describe(ClassBuilder<SpriteRenderer>& c);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    uint64_t sequence_ = 0;
};

}  // namespace engine
