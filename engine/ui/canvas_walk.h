// The walk over a canvas's tree shared by drawing, raycasting and layout queries: it visits the
// active objects in drawing order with their rectangle and the combined canvas-group state.
// Internal to engine/ui.
#pragma once

#include <optional>

#include "engine/render/rect.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"

namespace engine::detail {

struct UiNode {
    SceneObject* object = nullptr;
    Rect rect;        // pixels, y up from the bottom of the screen
    Rect screenRect;  // the same rectangle in pixels from the top-left
    Vec2 scale;       // pixels per canvas unit below this object
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// The canvas's own object as a node.
UiNode CanvasNode(Canvas& canvas);
// A child's node from its parent's: its rectangle (when it has a RectTransform) and the enabled
// canvas group on it, combined with the parent's.
UiNode ChildNode(const UiNode& parent, SceneObject& child);
// The root canvas above (or on) an object, or nullptr.
Canvas* RootCanvasOf(const SceneObject& object);
// An object's node found through its parent chain; empty when it is not under a root canvas.
std::optional<UiNode> ResolveNode(SceneObject& object);

// Visits `node` and, when visit returns true, its active children in order, depth-first.
// No allocation.
template <class F>
void WalkFrom(const UiNode& node, F& visit) {
    if (!visit(node)) return;
    Transform& t = node.object->GetTransform();
    for (size_t i = 0; i < t.ChildCount(); ++i) {
        SceneObject& child = t.Child(i).Owner();
        if (!child.ActiveSelf() || child.DestroyRequested()) continue;
        WalkFrom(ChildNode(node, child), visit);
    }
}

template <class F>
void WalkCanvas(Canvas& canvas, F&& visit) {
    WalkFrom(CanvasNode(canvas), visit);
}

}  // namespace engine::detail
