/*
 * Runs a button's click and keeps its graphic tinted. Click asks IsInteractable, invokes the
 * authored actions and then calls a snapshot of the listeners, which the button itself holds only
 * weakly. SetPressed just sets a flag: Update derives the tint from that flag and the interactable
 * state each time it runs.
 */
#include "engine/ui/button.h"

#include <algorithm>

#include "engine/log/guarded_call.h"
#include "engine/scene/borrowed.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_walk.h"

namespace engine {

void Button::Describe(ClassBuilder<Button>& c) {
    c.Base<Component>();
    c.ComponentFactory();
    c.Field("interactable", &Button::interactable);
    c.Field("targetGraphic", &Button::targetGraphic);
    c.Field("normalColor", &Button::normalColor);
    c.Field("pressedColor", &Button::pressedColor);
    c.Field("disabledColor", &Button::disabledColor);
    c.Field("onClick", &Button::onClick);
}

bool Button::IsInteractable() const {
    if (!interactable || !IsActiveAndEnabled()) return false;
    auto node = detail::ResolveNode(Owner());
    // Without a UI node there are no groups to ask, so the button's own state decides.
    return !node || node->interactable;
}

// May return null, which both tinting callers test for.
Graphic* Button::Target() const {
    if (targetGraphic) return targetGraphic.Get();
    return Owner().GetComponent<Graphic>();
}

bool Button::Click() {
    if (!IsInteractable()) return false;
    for (const ButtonAction& action : onClick) action.Invoke(Name());
    // The snapshot keeps every listener of this click alive, also one whose handle goes during it.
    Borrowed<std::shared_ptr<std::function<void()>>> listeners(spareListeners_);
    for (auto& weak : listeners_)
        if (auto listener = weak.lock()) listeners.items.push_back(std::move(listener));
    // A listener may call AddListener or RemoveAllListeners, which change listeners_; walking the
    // snapshot keeps this loop valid.
    for (auto& listener : listeners.items)
        GuardedCall(*listener, [&] { return "a click listener of button '" + Name() + "'"; });
    std::erase_if(listeners_, [](const auto& weak) { return weak.expired(); });
    return true;
}

ButtonListener Button::AddListener(std::function<void()> listener) {
    auto kept = std::make_shared<std::function<void()>>(std::move(listener));
    // Purging here too keeps dead entries from piling up on a button that is never clicked.
    std::erase_if(listeners_, [](const auto& weak) { return weak.expired(); });
    listeners_.push_back(kept);
    // The handle takes the only owning pointer, so a caller that discards it removes the listener
    // at once.
    return ButtonListener(std::move(kept));
}

size_t Button::ListenerCount() const {
    return size_t(
        std::count_if(listeners_.begin(), listeners_.end(), [](const auto& weak) { return !weak.expired(); }));
}

void Button::SetPressed(bool pressed) { pressed_ = pressed; }

void Button::Update() {
    // Not being interactable wins over being pressed.
    if (Graphic* g = Target()) g->SetTint(!IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor);
}

void Button::OnDisable() {
    // Cleared so that the button does not come back pressed when it is enabled again.
    pressed_ = false;
    if (Graphic* g = Target()) g->SetTint(normalColor);
}

}  // namespace engine
