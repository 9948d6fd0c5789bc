// Lifecycle: what the system does to the running app as a whole — it goes to the background
// (a phone's home button, another app on top), comes back to the foreground, or the player
// presses the system's back button.
//
// - The input system turns SDL's application events (SDL_APP_DIDENTERBACKGROUND,
//   SDL_APP_DIDENTERFOREGROUND) and the back key (SDLK_AC_BACK) into Notify calls, in the
//   world's Input phase; scripts and a browser page's visibility reach the same calls through
//   PostSystemEvents ("background", "foreground"), scripts the back key too ("key AC_BACK"). Sound pauses on its own
//   (Audio holds "background"); the game listens here for what it must do itself.
// - Listeners are called in the order they subscribed; a listener added during a notification
//   hears the next one. A subscription undoes itself when its handle goes.
// - Every notification writes a "lifecycle" trace event with its kind. A listener that throws is
//   logged as an error naming the event; the others are still told.
// Main thread only.
#pragma once

#include <functional>
#include <memory>

namespace engine {

enum class LifecycleEvent { Background, Foreground, Back };

const char* LifecycleEventName(LifecycleEvent event);  // "background", "foreground", "back"

class LifecycleSubscription {
public:
    LifecycleSubscription() = default;
    explicit LifecycleSubscription(std::shared_ptr<void> token) : token_(std::move(token)) {}
    void Reset() { token_.reset(); }

private:
    std::shared_ptr<void> token_;
};

class Lifecycle {
public:
    [[nodiscard]] static LifecycleSubscription Subscribe(std::function<void(LifecycleEvent)> listener);
    static void Notify(LifecycleEvent event);
    // Posts the events a phone's system sends as the app leaves the screen (Background) or
    // regains it (Foreground): whoever watches SDL's events (the sound output) hears them at
    // once, the input system takes them from the queue at the start of the next frame and calls
    // Notify. Scripts ("background", "foreground") and a browser page's visibility change use it.
    static void PostSystemEvents(LifecycleEvent event);
};

}  // namespace engine
