/*
 * Lists enabled cameras for drawing and converts between world units and screen pixels. The
 * viewport's pixel rectangle gives the scale through its height, and both point conversions use
 * that rectangle's centre as the camera's position, so they undo each other in x and y.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/scene/live_list.h"
#include "engine/scene/scene_object.h"

namespace engine {

void Camera::Describe(ClassBuilder<Camera>& c) {
    c.Base<Component>();
    c.ComponentFactory();
    c.Field("orthographicSize", &Camera::orthographicSize);
    c.Field("depth", &Camera::depth);
    c.Field("clearFlags", &Camera::clearFlags);
    c.Field("backgroundColor", &Camera::backgroundColor);
    c.Field("cullingMask", &Camera::cullingMask);
    c.Field("viewport", &Camera::viewport);
}

void Camera::OnEnable() {
    // Taken anew on every enable, so a camera switched off and on again draws after others of its
    // depth.
    sequence_ = detail::NextSequence();
    detail::LiveList<Camera>::Add(*this);
}

void Camera::OnDisable() { detail::LiveList<Camera>::Remove(*this); }

void Camera::CollectInDrawOrder(const World& world, std::vector<Camera*>& out) {
    const auto& live = detail::LiveList<Camera>::In(world);
    out.assign(live.begin(), live.end());
    std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        // std::sort may reorder equals, so the sequence settles ties.
        return a->depth != b->depth ? a->depth < b->depth : a->sequence_ < b->sequence_;
    });
}

Rect Camera::PixelRect(int screenWidth, int screenHeight) const {
    float w = float(screenWidth), h = float(screenHeight);
    float x0 = std::clamp(viewport.x, 0.0f, 1.0f), x1 = std::clamp(viewport.XMax(), 0.0f, 1.0f);
    float y0 = std::clamp(viewport.y, 0.0f, 1.0f), y1 = std::clamp(viewport.YMax(), 0.0f, 1.0f);
    // Flips y: a viewport with y 0.5 and height 0.5 on a 1080-pixel screen gets top 0 and height
    // 540.
    return {x0 * w, (1.0f - y1) * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

float Camera::PixelsPerUnit(int screenWidth, int screenHeight) const {
    // The floor keeps a zero or negative size from dividing by zero or mirroring the view. Size 5
    // over 1080 pixels gives 108 per unit.
    float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    return PixelRect(screenWidth, screenHeight).height / (2.0f * size);
}

Vec2 Camera::WorldToScreenPoint(Vec3 world, int screenWidth, int screenHeight) const {
    Rect px = PixelRect(screenWidth, screenHeight);
    float k = PixelsPerUnit(screenWidth, screenHeight);
    Vec3 eye = GetTransform().Position();
    Vec2 c = px.Center();
    return {c.x + (world.x - eye.x) * k, c.y - (world.y - eye.y) * k};
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen, int screenWidth, int screenHeight) const {
    Rect px = PixelRect(screenWidth, screenHeight);
    float k = PixelsPerUnit(screenWidth, screenHeight);
    Vec3 eye = GetTransform().Position();
    Vec2 c = px.Center();
    // A viewport without height has scale 0; the camera's own position, z included, then stands in
    // for a division by zero.
    if (k <= 0.0f) return eye;
    return {eye.x + (screen.x - c.x) / k, eye.y - (screen.y - c.y) / k, 0.0f};
}

}  // namespace engine
