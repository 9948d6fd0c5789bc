// Button: a UI control that runs its click actions when a pointer presses and releases on it.
//
// - Clicks come from the event system (a press and a release of one pointer that both land on
//   this button), from keyboard bindings and scripts through the same path, or from Click().
// - A click does nothing unless the button is interactable: its own flag, its component enabled,
//   its object active, and every canvas group above it interactable (ANDed).
// - On a click, the authored actions (onClick) run first, in order, then the listeners added in
//   code, in the order added. The listener list is copied before the run: listeners added or
//   removed during a click take effect from the next click. An exception escaping one action or
//   listener is logged at error level and the rest still run.
// - AddListener returns the listener's handle: the listener stays while the handle lives, and
//   dropping the handle (or whatever keeps it) removes it, like a log subscription. A handle may
//   outlive its button. Listeners must still hold weak handles (Ref) to anything they touch.
// - Tint: the target graphic (by default the first graphic on the same object) is tinted with
//   pressedColor while a pointer holds the button down, disabledColor while it is not
//   interactable, normalColor otherwise.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/reflect/class_builder.h"
#include "engine/scene/component.h"
#include "engine/ui/button_action.h"
#include "engine/ui/graphic.h"

namespace engine {

// Keeps one click listener on its button; see AddListener.
class ButtonListener {
public:
    ButtonListener() = default;
    void Reset() { listener_.reset(); }

private:
    friend class Button;
    explicit ButtonListener(std::shared_ptr<std::function<void()>> listener) : listener_(std::move(listener)) {}
    std::shared_ptr<std::function<void()>> listener_;
};

class Button : public Component {
public:
    Button() = default;
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    std::vector<ButtonAction> onClick;

    [[nodiscard]] ButtonListener AddListener(std::function<void()> listener);
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const;

    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }
    // Runs the click when the button is interactable; returns whether it ran.
    bool Click();

    // The event system's pointer notifications.
    void SetPressed(bool pressed);

    static void Describe(ClassBuilder<Button>& c);

protected:
    void Update() override;
    void OnDisable() override;

private:
    Graphic* Target() const;

    std::vector<std::weak_ptr<std::function<void()>>> listeners_;         // the handles own them
    std::vector<std::shared_ptr<std::function<void()>>> spareListeners_;  // a click's snapshot (kept storage)
    bool pressed_ = false;
};

}  // namespace engine
