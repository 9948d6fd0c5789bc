/*
 * Tells subscribers when the app changes state as a whole, and can put the matching SDL events
 * into the queue itself. The list holds weak pointers and the handle from Subscribe holds the
 * lasting strong one, so dropping the handle ends the subscription. Notify calls listeners at
 * once, while PostSystemEvents leaves that to whoever reads the queue.
 */
#include "engine/input/lifecycle.h"

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/log/guarded_call.h"
#include "engine/trace/trace.h"

namespace engine {
namespace {

using Listener = std::function<void(LifecycleEvent)>;

std::vector<std::weak_ptr<Listener>>& Listeners() {
    static std::vector<std::weak_ptr<Listener>> listeners;
    return listeners;
}

}  // namespace

const char* LifecycleEventName(LifecycleEvent event) {
    switch (event) {
        case LifecycleEvent::Background: return "background";
        case LifecycleEvent::Foreground: return "foreground";
        case LifecycleEvent::Back: return "back";
    }
    return "?";
}

// The caller must keep the result; a handle thrown away ends the subscription at once.
LifecycleSubscription Lifecycle::Subscribe(std::function<void(LifecycleEvent)> listener) {
    auto shared = std::make_shared<Listener>(std::move(listener));
    Listeners().push_back(shared);
    return LifecycleSubscription(shared);
}

void Lifecycle::Notify(LifecycleEvent event) {
    if (Trace::Enabled()) Trace::Write("lifecycle", {{"event", LifecycleEventName(event)}});
    // A snapshot: listeners added while this runs hear the next notification.
    std::vector<std::shared_ptr<Listener>> live;
    // The strong pointers last until this call ends, so a listener unsubscribed by an earlier one
    // is still told this time.
    for (auto& weak : Listeners())
        if (auto l = weak.lock()) live.push_back(std::move(l));
    std::erase_if(Listeners(), [](const auto& w) { return w.expired(); });
    // One listener's failure neither stops the others nor the frame.
    for (auto& l : live)
        GuardedCall([&] { (*l)(event); },
                    [&] { return std::string("lifecycle ") + LifecycleEventName(event) + ": a listener"; });
}

void Lifecycle::PostSystemEvents(LifecycleEvent event) {
    const bool toBackground = event == LifecycleEvent::Background;
    const Uint32 will = toBackground ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_WILLENTERFOREGROUND;
    const Uint32 did = toBackground ? SDL_APP_DIDENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
    // "Will" goes before "did", as on a phone. The input system acts on "did" alone; "will" is for
    // those who watch SDL's events.
    for (Uint32 type : {will, did}) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }
}

}  // namespace engine
