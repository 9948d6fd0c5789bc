/*
 * Keeps enabled renderers in a shared live list and computes the world box a sprite covers.
 * OnEnable and OnDisable pair up, one adding to the list and the other removing. GetBounds stores
 * nothing: each call reads the sprite's geometry and the transform again.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/sprite.h"
#include "engine/scene/live_list.h"
#include "engine/render/sprite_source.h"
#include "engine/scene/scene_object.h"

namespace engine {

void SpriteRenderer::Describe(ClassBuilder<SpriteRenderer>& c) {
    c.Base<Component>();
    c.ComponentFactory();
    c.Field("sprite", &SpriteRenderer::sprite);
    c.Field("color", &SpriteRenderer::color);
    c.Field("flipX", &SpriteRenderer::flipX);
    c.Field("flipY", &SpriteRenderer::flipY);
    c.Field("sortingOrder", &SpriteRenderer::sortingOrder);
}

void SpriteRenderer::OnEnable() {
    // Taken anew at each enable, since equal sprites draw in the order they were enabled.
    sequence_ = detail::NextSequence();
    detail::LiveList<SpriteRenderer>::Add(*this);
}

void SpriteRenderer::OnDisable() { detail::LiveList<SpriteRenderer>::Remove(*this); }

Bounds SpriteRenderer::GetBounds() const {
    const Transform& t = GetTransform();
    Vec3 p = t.Position();
    detail::SpriteGeometry g = detail::GeometryOf(sprite);
    if (!g.source.pixels) return {p, {}};
    Vec3 s = t.LossyScale();
    float w = g.width / g.pixelsPerUnit * std::fabs(s.x), h = g.height / g.pixelsPerUnit * std::fabs(s.y);
    // A flip and a negative scale on the same axis cancel out.
    bool mirrorX = flipX != (s.x < 0.0f), mirrorY = flipY != (s.y < 0.0f);
    // Mirroring moves the pivot to the other side: with w 4 and pivot 0.25 the corners lie at -1
    // and 3, mirrored at -3 and 1.
    float px = mirrorX ? 1.0f - g.pivot.x : g.pivot.x, py = mirrorY ? 1.0f - g.pivot.y : g.pivot.y;
    // The four corners around the pivot, turned by the rotation.
    Quat r = t.Rotation();
    Vec3 lo{1e30f, 1e30f, 0.0f}, hi{-1e30f, -1e30f, 0.0f};
    for (float cx : {-px * w, (1.0f - px) * w})
        for (float cy : {-py * h, (1.0f - py) * h}) {
            Vec3 c = r.Rotate({cx, cy, 0.0f});
            lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), 0.0f};
            hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), 0.0f};
        }
    // The centre is the box's middle, which differs from the transform's position unless the pivot
    // is central.
    return {{p.x + (lo.x + hi.x) * 0.5f, p.y + (lo.y + hi.y) * 0.5f, p.z},
            {(hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f, 0.0f}};
}

}  // namespace engine
