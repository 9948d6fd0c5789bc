/*
 * Computes the nodes a canvas walk hands to its visitors. Each node starts from its parent's
 * values, so rectangle, scale and canvas-group state flow downward: CanvasNode starts the chain at
 * a canvas and ChildNode extends it by one object. ResolveNode applies the same two steps along a
 * parent chain, so a single lookup gives the rectangle a full walk would. Nothing is cached, so a
 * node is out of date once a transform or group changes.
 */
#include "engine/ui/canvas_walk.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/screen.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace engine::detail {
namespace {

// Measures from the top of the screen to the rectangle's upper edge: on a screen 1080 high, y 100
// with height 50 becomes 1080 - 150 = 930.
Rect ToScreen(const Rect& r) { return {r.x, float(Screen::Height()) - r.YMax(), r.width, r.height}; }

void ApplyGroup(UiNode& node, const SceneObject& object) {
    for (auto& c : object.Components()) {
        auto* group = dynamic_cast<const CanvasGroup*>(c.get());
        if (!group || !group->Enabled()) continue;
        // A broken alpha (NaN, infinite) counts as hidden rather than poisoning the subtree.
        node.alpha *= std::isfinite(group->alpha) ? std::clamp(group->alpha, 0.0f, 1.0f) : 0.0f;
        node.interactable = node.interactable && group->interactable;
        node.blocksRaycasts = node.blocksRaycasts && group->blocksRaycasts;
    }
}

}  // namespace

UiNode CanvasNode(Canvas& canvas) {
    UiNode node;
    node.object = &canvas.Owner();
    node.rect = canvas.PixelRect();
    node.screenRect = ToScreen(node.rect);
    float k = canvas.ScaleFactor();
    node.scale = {k, k};
    ApplyGroup(node, canvas.Owner());
    return node;
}

UiNode ChildNode(const UiNode& parent, SceneObject& child) {
    UiNode node = parent;
    node.object = &child;
    if (auto* rt = child.GetComponent<RectTransform>()) {
        node.rect = rt->Layout(parent.rect, parent.scale);
        node.screenRect = ToScreen(node.rect);
        Vec3 s = child.GetTransform().localScale;
        // The object's own localScale enters only the scale passed on to its children; the Layout
        // call above is given the parent's.
        node.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    }
    ApplyGroup(node, child);
    return node;
}

Canvas* RootCanvasOf(const SceneObject& object) {
    Canvas* root = nullptr;
    // The climb does not stop at the first canvas, so the last one found is the outermost and a
    // nested canvas yields its root.
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (auto* c = t->Owner().GetComponent<Canvas>()) root = c;
    return root;
}

std::optional<UiNode> ResolveNode(SceneObject& object) {
    // Only a root canvas ends the recursion with a node; a nested canvas is resolved as a child
    // like other objects.
    if (object.GetComponent<Canvas>() && RootCanvasOf(object) == object.GetComponent<Canvas>())
        return CanvasNode(*object.GetComponent<Canvas>());
    const Transform* parent = object.GetTransform().Parent();
    if (!parent) return std::nullopt;
    auto node = ResolveNode(parent->Owner());
    if (!node) return std::nullopt;
    return ChildNode(*node, object);
}

}  // namespace engine::detail
