// EventSystem: turns pointer presses and releases (mouse and touch) into button clicks.
//
// - The current event system is the first active, enabled one; input goes to it. Without one,
//   pointer input reaches nothing (as the UI has no way to answer it).
// - A press asks the graphic raycaster what lies at the point; the press is taken by the first
//   button on the hit object or its ancestors. A release on the same pointer whose raycast finds
//   the same button clicks it. A button that is not interactable (its panel paused) takes the
//   press and does nothing: the press is swallowed rather than passed to what lies behind.
// - Pointers are independent (mouse = kMousePointer, touches by finger id); up to kMaxPointers
//   at once, further fingers are ignored until one lifts.
// Positions are screen pixels from the top-left. Main thread only, during the Input phase (or
// from tests and scripts between frames).
#pragma once

#include <array>
#include <string_view>

#include "engine/math/vector.h"
#include "engine/reflect/class_builder.h"
#include "engine/scene/component.h"

namespace engine {

class Button;

// What one press-and-release did.
struct TapResult {
    SceneObject* hit = nullptr;  // what the press landed on
    Button* button = nullptr;    // the button that took the press
    bool clicked = false;        // the button ran its click
};

class EventSystem : public Component {
public:
    EventSystem() = default;
    static constexpr int kMousePointer = -1;
    static constexpr size_t kMaxPointers = 10;

    static EventSystem* Current();

    void PointerDown(int pointer, Vec2 screen);
    // Returns whether a click ran.
    bool PointerUp(int pointer, Vec2 screen);
    // A pointer that leaves without a release (a window losing focus) presses nothing.
    void PointerCancel(int pointer);

    // A press and release at one point, on a pointer of its own.
    TapResult Tap(Vec2 screen);

    // What a press at the point would land on, and the button that would take it.
    static SceneObject* RaycastObject(Vec2 screen);
    static Button* PressTarget(SceneObject* hit);

    // --- Finding buttons to press for keyboard bindings and scripts
    // The first active button with that scene-object name that a press at its centre would
    // reach; when none is reachable, the first active one (a press at its centre then lands on
    // whatever covers it, exactly as a finger would). nullptr when no active button has the name.
    static Button* FindButton(std::string_view name);
    // The main button of the top panel: the first interactable, reachable button under the
    // topmost shown canvas group (alpha above 0, blocking raycasts). nullptr when there is none.
    static Button* FindMainButton();
    // The centre of a button's rectangle on the screen.
    static Vec2 CenterOf(const Button& button);

    static void Describe(ClassBuilder<EventSystem>& c);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct PointerState {
        int id = 0;
        bool down = false;
        Ref<Button> pressed;
    };
    PointerState* Slot(int pointer, bool create);

    std::array<PointerState, kMaxPointers> pointers_{};
};

}  // namespace engine
