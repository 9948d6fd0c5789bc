#include "engine/ui/button.h"

#include "engine/log/guarded_call.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_walk.h"

namespace engine {

void Button::Describe(ClassBuilder<Button>& c) {
    c.Base<Component>();
    c.Factory<Component>([] { return std::unique_ptr<Button>(new Button()); });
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
    return !node || node->interactable;
}

Graphic* Button::Target() const {
    if (targetGraphic) return targetGraphic.Get();
    return Owner().GetComponent<Graphic>();
}

bool Button::Click() {
    if (!IsInteractable()) return false;
    const std::string where = "button '" + Name() + "'";
    for (const ButtonAction& action : onClick) action.Invoke(where);
    auto listeners = listeners_;
    for (auto& listener : listeners) GuardedCall(listener, [&] { return "a click listener of " + where; });
    return true;
}

void Button::SetPressed(bool pressed) { pressed_ = pressed; }

void Button::Update() {
    if (Graphic* g = Target()) g->SetTint(!IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor);
}

void Button::OnDisable() {
    pressed_ = false;
    if (Graphic* g = Target()) g->SetTint(normalColor);
}

}  // namespace engine
