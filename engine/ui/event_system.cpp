/*
 * Turns a press and a release into at most one button click. PointerDown raycasts the point,
 * climbs from the hit object to a button and keeps that button in the pointer's slot; PointerUp
 * frees the slot, raycasts again and clicks only if the climb ends at the same button. Tap runs
 * this pair on a pointer id of its own. The two Find methods use the same raycast and climb to
 * test whether a button can be reached at its centre.
 */
#include "engine/ui/event_system.h"

#include "engine/scene/live_list.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_walk.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"

namespace engine {
namespace {
// Differs from kMousePointer (-1), so a tap does not cancel a mouse press that is still held.
constexpr int kTapPointer = -2;
}

void EventSystem::Describe(ClassBuilder<EventSystem>& c) {
    c.Base<Component>();
    c.ComponentFactory();
}

void EventSystem::OnEnable() { detail::LiveList<EventSystem>::Add(*this); }

void EventSystem::OnDisable() {
    // Releases the buttons still shown as pressed. The id left in a free slot matches either no
    // held pointer or one that this loop cancels anyway.
    for (PointerState& p : pointers_) PointerCancel(p.id);
    detail::LiveList<EventSystem>::Remove(*this);
}

EventSystem* EventSystem::Current() {
    const auto& all = detail::LiveList<EventSystem>::InCurrent();
    return all.empty() ? nullptr : all.front();
}

SceneObject* EventSystem::RaycastObject(Vec2 screen) {
    Graphic* g = GraphicRaycaster::Raycast(screen);
    return g ? &g->Owner() : nullptr;
}

Button* EventSystem::PressTarget(SceneObject* hit) {
    // A disabled button is passed over and the climb goes on, so a press on it can reach a button
    // further up. A null hit skips the loop.
    for (Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent())
        if (auto* b = t->Owner().GetComponent<Button>(); b && b->IsActiveAndEnabled()) return b;
    return nullptr;
}

Vec2 EventSystem::CenterOf(const Button& button) {
    auto node = detail::ResolveNode(button.Owner());
    return node ? node->screenRect.Center() : Vec2{};
}

Button* EventSystem::FindButton(std::string_view name) {
    RootCanvases canvases;
    Button* first = nullptr;
    Button* reachable = nullptr;
    for (Canvas* canvas : canvases) {
        detail::WalkCanvas(*canvas, [&](const detail::UiNode& node) {
            // Returning false skips only this node's subtree, so the walk still visits the
            // remaining siblings and this test turns each away cheaply.
            if (reachable) return false;
            if (node.object->Name() != name) return true;
            auto* b = node.object->GetComponent<Button>();
            if (!b || !b->IsActiveAndEnabled()) return true;
            // Remembered before the reach test, so a covered button is still returned when no
            // later one of the same name can be reached.
            if (!first) first = b;
            if (PressTarget(RaycastObject(node.screenRect.Center())) == b) reachable = b;
            return true;
        });
        if (reachable) break;
    }
    return reachable ? reachable : first;
}

Button* EventSystem::FindMainButton() {
    RootCanvases canvases;
    const SceneObject* bestGroup = nullptr;
    Button* best = nullptr;
    for (Canvas* canvas : canvases) {
        if (!canvas->IsVisible()) continue;
        detail::WalkCanvas(*canvas, [&](const detail::UiNode& node) {
            // Alpha is multiplied and blocksRaycasts ANDed on the way down, so no descendant can
            // undo either and the whole subtree can be skipped.
            if (node.alpha <= 0.0f || !node.blocksRaycasts) return false;  // hidden or click-through
            auto* b = node.object->GetComponent<Button>();
            if (!b || !b->IsInteractable()) return true;
            if (PressTarget(RaycastObject(node.screenRect.Center())) != b) return true;
            // The panel of a button: its nearest ancestor (or itself) with a canvas group.
            const SceneObject* group = &canvas->Owner();
            // When no enabled group is found, the canvas's object stands for the panel, so the
            // ungrouped buttons of one canvas compete as a single group.
            for (const Transform* t = &node.object->GetTransform(); t; t = t->Parent())
                if (auto* g = t->Owner().GetComponent<CanvasGroup>(); g && g->Enabled()) {
                    group = &t->Owner();
                    break;
                }
            // A later group lies on top; inside one group the first button wins.
            if (group != bestGroup) {
                bestGroup = group;
                best = b;
            }
            return true;
        });
    }
    return best;
}

// Looks for a held slot with this id first, then, if asked, for a free one. The free slot gets the
// id but is not marked as held: the caller must set down. Gives nullptr when all slots are held.
EventSystem::PointerState* EventSystem::Slot(int pointer, bool create) {
    for (PointerState& p : pointers_)
        if (p.down && p.id == pointer) return &p;
    if (!create) return nullptr;
    for (PointerState& p : pointers_)
        if (!p.down) {
            p.id = pointer;
            return &p;
        }
    return nullptr;
}

void EventSystem::PointerDown(int pointer, Vec2 screen) {
    // Cancelling first also clears the pressed state of the button the earlier press had taken.
    if (Slot(pointer, false)) PointerCancel(pointer);  // a second down without an up
    PointerState* p = Slot(pointer, true);
    if (!p) return;
    p->down = true;
    // The button is kept even when it is not interactable; only its pressed look is left out.
    p->pressed = PressTarget(RaycastObject(screen));
    if (p->pressed && p->pressed->IsInteractable()) p->pressed->SetPressed(true);
}

bool EventSystem::PointerUp(int pointer, Vec2 screen) {
    PointerState* p = Slot(pointer, false);
    if (!p) return false;
    // Copied out so that the slot can be freed before Click runs; code started by the click then
    // finds this pointer already released.
    Ref<Button> pressed = p->pressed;
    p->down = false;
    p->pressed.Reset();
    if (!pressed) return false;
    pressed->SetPressed(false);
    if (PressTarget(RaycastObject(screen)) != pressed.Get()) return false;
    return pressed->Click();
}

void EventSystem::PointerCancel(int pointer) {
    PointerState* p = Slot(pointer, false);
    if (!p) return;
    if (p->pressed) p->pressed->SetPressed(false);
    p->down = false;
    p->pressed.Reset();
}

TapResult EventSystem::Tap(Vec2 screen) {
    TapResult result;
    // Read before the press, because the click may change what lies at the point.
    result.hit = RaycastObject(screen);
    result.button = PressTarget(result.hit);
    PointerDown(kTapPointer, screen);
    // Objects a click destroys are freed only at the end of the frame: the pointers stay valid.
    result.clicked = PointerUp(kTapPointer, screen);
    return result;
}

}  // namespace engine
