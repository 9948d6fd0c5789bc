// InputSystem: the player's input, in the world's Input phase.
//
// - With event polling on (a window), it reads SDL's events every frame: mouse buttons and
//   touches become pointer presses and releases on the current event system; bound keys press
//   their button (key_bindings.h); F11 switches the window to and from full screen; the window's
//   close button asks the world to quit. Positions arrive in the window's pixels, which are the
//   game's (the renderer's logical size, equal to them, maps a high-density window's points).
//   Touch-emulated mouse events are ignored (the touch itself counts).
//   Mouse buttons the GUI pass claims (the pointer is over one of its windows) stay with the GUI.
//   The window's size changes are followed (VideoOutput::FollowWindow) before anything of the
//   frame is laid out.
// - In every run, windowed or headless: SDL's application events and the back key become
//   Lifecycle notifications (lifecycle.h) — on a desktop, minimising the window and restoring
//   it count as going to the background and back — and a reset render device or lost render targets
//   drop the output's textures (they are made again when drawn). Headless runs poll nothing
//   else: scripts are their only input.
// - PressKey and Tap are the same paths for scripts and tests.
// - A listener (the input recorder) hears every press the player made, as script commands.
// Made after the world and the video output; removes its hook when destroyed.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/key_bindings.h"
#include "engine/math/vector.h"
#include "engine/scene/world.h"
#include "engine/ui/event_system.h"

union SDL_Event;

namespace engine {

class VideoOutput;

class InputSystem {
public:
    InputSystem(World& world, VideoOutput& output, bool pollEvents);
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    void SetBindings(std::vector<KeyBinding> bindings) { bindings_ = std::move(bindings); }

    // Presses the button bound to a key name at its centre, as a click; an unbound name or a
    // missing button presses nothing. Returns what the press did. The back key presses no
    // button: it notifies Lifecycle (LifecycleEvent::Back).
    TapResult PressKey(std::string_view keyName);
    // Whether a key has been pressed through PressKey in this process (by the player or a
    // script): the screens then give their hints for the keyboard instead of for touch.
    static bool KeyboardUsed();
    // A press and release at a screen pixel on the current event system.
    TapResult Tap(Vec2 screen);

    // Hears each player input as a script command ("tap 960 540", "key left", "quit").
    void SetListener(std::function<void(const std::string& command)> listener) { listener_ = std::move(listener); }

    // Handles one SDL event (the poll does this; tests may feed events by hand).
    void HandleEvent(const SDL_Event& event);

private:
    void Poll();
    void PollQuit();

    World& world_;
    VideoOutput& output_;
    World::HookId hook_ = 0;
    std::vector<KeyBinding> bindings_ = DefaultKeyBindings();
    std::function<void(const std::string&)> listener_;
    Vec2 mouseDownAt_;
    bool minimized_ = false;
};

}  // namespace engine
