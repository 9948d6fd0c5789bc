/*
 * Turns anchors, pivot and offsets into a rectangle. Layout is plain arithmetic on the fields and
 * the transform's local scale and stores nothing, so a changed field counts from the next call on.
 * ScreenRect takes its answer from the node resolved for the owner instead of calling Layout
 * itself.
 */
#include "engine/ui/rect_transform.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_walk.h"

namespace engine {

void RectTransform::Describe(ClassBuilder<RectTransform>& c) {
    c.Base<Component>();
    c.ComponentFactory();
    c.Field("anchorMin", &RectTransform::anchorMin);
    c.Field("anchorMax", &RectTransform::anchorMax);
    c.Field("pivot", &RectTransform::pivot);
    c.Field("sizeDelta", &RectTransform::sizeDelta);
    c.Field("anchoredPosition", &RectTransform::anchoredPosition);
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
    const bool vertical = edge == RectEdge::Top || edge == RectEdge::Bottom;
    const bool far = edge == RectEdge::Right || edge == RectEdge::Top;  // measured from the far side
    auto axis = [vertical](Vec2& v) -> float& { return vertical ? v.y : v.x; };
    axis(anchorMin) = axis(anchorMax) = far ? 1.0f : 0.0f;
    const float p = axis(pivot);
    // Both anchors sit on the edge, so their span is zero and sizeDelta is the whole size; the
    // offset has to reach the pivot. With inset 10, size 100 and pivot 0.5 it is 60 from the left
    // edge and -60 from the right.
    axis(anchoredPosition) = far ? -inset - size * (1.0f - p) : inset + size * p;
    axis(sizeDelta) = size;
}

void RectTransform::Stretch() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    sizeDelta = {0.0f, 0.0f};
    anchoredPosition = {0.0f, 0.0f};
}

Rect RectTransform::Layout(const Rect& parent, Vec2 scale) const {
    Vec2 own{GetTransform().localScale.x, GetTransform().localScale.y};
    float ax0 = parent.x + anchorMin.x * parent.width, ax1 = parent.x + anchorMax.x * parent.width;
    float ay0 = parent.y + anchorMin.y * parent.height, ay1 = parent.y + anchorMax.y * parent.height;
    // An 800 pixel span with sizeDelta -20 at scale 2 gives 760, before the local scale.
    float w = ((ax1 - ax0) + sizeDelta.x * scale.x) * own.x;
    float h = ((ay1 - ay0) + sizeDelta.y * scale.y) * own.y;
    float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x * scale.x;
    float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y * scale.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

Rect RectTransform::ScreenRect() const {
    auto node = detail::ResolveNode(Owner());
    return node ? node->screenRect : Rect{};
}

}  // namespace engine
