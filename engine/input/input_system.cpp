/*
 * Turns SDL's events into pointer presses, lifecycle notifications, texture drops and quit
 * requests, once a frame from a hook in the world's Input phase. The constructor chooses the
 * reader: Poll hands every event to HandleEvent, while PollQuit picks out quits, application
 * events and render resets and discards the rest. A bound key ends as a tap at its button's
 * centre, so keys, scripts and pointers meet in the event system. The listener hears a command
 * before the event takes effect.
 */
#include "engine/input/input_system.h"

#include <SDL.h>

#include <cmath>

#include "engine/gui/gui_pass.h"
#include "engine/input/lifecycle.h"
#include "engine/render/video_output.h"
#include "engine/ui/button.h"

namespace engine {
namespace {

bool keyboardUsed = false;  // a hint for the screens, not input state: it never goes back

// Rounds to whole pixels: (959.6, 540.2) becomes "tap 960 540".
std::string TapCommand(Vec2 at) {
    return "tap " + std::to_string(int(std::lround(at.x))) + " " + std::to_string(int(std::lround(at.y)));
}

}  // namespace

InputSystem::InputSystem(World& world, VideoOutput& output, bool pollEvents) : world_(world), output_(output) {
    // Without a window only a quit (SIGINT or SIGTERM, which SDL turns into one) is looked for.
    if (pollEvents) hook_ = world_.AddFrameHook(FramePhase::Input, [this] { Poll(); });
    else hook_ = world_.AddFrameHook(FramePhase::Input, [this] { PollQuit(); });
}

void InputSystem::PollQuit() {
    // SDL_PeepEvents only looks at the queue, so the system's events must be gathered first.
    SDL_PumpEvents();
    SDL_Event event;
    // Takes the quit directly, not through HandleEvent, so the listener hears no "quit" here.
    // Further quits of the same frame go with the flush below.
    if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) > 0) world_.RequestQuit("signal");
    // The app's own events (the background, lost textures) come without a window too.
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_APP_TERMINATING, SDL_APP_DIDENTERFOREGROUND) > 0 ||
           SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_RENDER_TARGETS_RESET, SDL_RENDER_DEVICE_RESET) > 0)
        HandleEvent(event);
    // Nothing else reads the queue in this mode, so leftovers would pile up.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

InputSystem::~InputSystem() {
    // The hook captured `this` and must not outlive it.
    if (hook_) world_.RemoveFrameHook(hook_);
}

bool InputSystem::KeyboardUsed() { return keyboardUsed; }

TapResult InputSystem::PressKey(std::string_view keyName) {
    // A phone's back button is no keyboard: the hints keep saying "tap".
    if (keyName == kBackKeyName) {
        Lifecycle::Notify(LifecycleEvent::Back);
        return {};
    }
    // Set before the lookup, so a key name without a binding counts too.
    keyboardUsed = true;
    for (const KeyBinding& binding : bindings_) {
        // The first binding of a key decides: when its button is missing, the search ends and
        // later bindings of that key are not tried.
        if (binding.key != keyName) continue;
        Button* button =
            binding.button.empty() ? EventSystem::FindMainButton() : EventSystem::FindButton(binding.button);
        if (!button) return {};
        // A tap on the screen, not a call on the button, so a panel lying over the button stops a
        // key as it stops a finger.
        return Tap(EventSystem::CenterOf(*button));
    }
    return {};
}

TapResult InputSystem::Tap(Vec2 screen) {
    EventSystem* events = EventSystem::Current();
    return events ? events->Tap(screen) : TapResult{};
}

void InputSystem::Poll() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
}

void InputSystem::HandleEvent(const SDL_Event& event) {
    // May be null, so each use below tests it. Commands reach the listener either way.
    EventSystem* events = EventSystem::Current();
    auto hear = [&](const std::string& command) {
        if (listener_) listener_(command);
    };
    switch (event.type) {
        case SDL_QUIT:
            hear("quit");
            world_.RequestQuit("window closed");
            break;
        case SDL_WINDOWEVENT:
            // The button may be released over another window, so a held press is cancelled now and
            // does not wait for a release.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && events)
                events->PointerCancel(EventSystem::kMousePointer);
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) output_.FollowWindow();
            // A desktop window's minimising is its way to the background.
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) Lifecycle::Notify(LifecycleEvent::Background);
            // SDL also reports "restored" when a maximised window returns to its normal size. The
            // flag lets through only a return from being minimised, and is updated after this
            // test.
            if (event.window.event == SDL_WINDOWEVENT_RESTORED && minimized_)
                Lifecycle::Notify(LifecycleEvent::Foreground);
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED || event.window.event == SDL_WINDOWEVENT_RESTORED)
                minimized_ = event.window.event == SDL_WINDOWEVENT_MINIMIZED;
            break;
        case SDL_APP_DIDENTERBACKGROUND: Lifecycle::Notify(LifecycleEvent::Background); break;
        case SDL_APP_DIDENTERFOREGROUND: Lifecycle::Notify(LifecycleEvent::Foreground); break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: output_.DropTextures(); break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL can repeat a touch as a mouse event; taking both would press twice.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            if (GuiPass::Current() && GuiPass::Current()->PointerOverGui()) break;  // the GUI's press
            mouseDownAt_ = {float(event.button.x), float(event.button.y)};
            if (events) events->PointerDown(EventSystem::kMousePointer, mouseDownAt_);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            if (GuiPass::Current() && GuiPass::Current()->PointerOverGui()) break;
            // The command carries the point where the press began, while the event system gets the
            // point of release.
            hear(TapCommand(mouseDownAt_));
            if (events) events->PointerUp(EventSystem::kMousePointer, {float(event.button.x), float(event.button.y)});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP: {
            // SDL gives touch positions as fractions of the window: in a 1920 by 1080 output,
            // (0.5, 0.5) becomes (960, 540).
            Vec2 at{event.tfinger.x * float(output_.Width()), event.tfinger.y * float(output_.Height())};
            // SDL's finger id has 64 bits. Keeping the low 31 makes it fit an int and never
            // negative.
            int finger = int(event.tfinger.fingerId & 0x7FFFFFFF);
            if (event.type == SDL_FINGERUP) hear(TapCommand(at));
            if (!events) break;
            if (event.type == SDL_FINGERDOWN) events->PointerDown(finger, at);
            else events->PointerUp(finger, at);
            break;
        }
        case SDL_KEYDOWN:
            // A held key counts once, however long it repeats.
            if (event.key.repeat) break;
            // Handled ahead of the name lookup, so the listener is not told and the key is not
            // noted as keyboard use.
            if (event.key.keysym.sym == SDLK_F11) {
                output_.ToggleFullScreen();
                break;
            }
            // Keys without a script name stop here. A named key is heard even if no button is
            // bound to it.
            if (auto name = KeyName(event.key.keysym.sym)) {
                hear("key " + std::string(*name));
                PressKey(*name);
            }
            break;
        default: break;
    }
}

}  // namespace engine
