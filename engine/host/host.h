// Host: the application that runs the game — on a phone, the Android activity around it. The
// engine talks to it through this small interface; HostBridge (host_bridge.h) owns the one host
// of the process and is what the rest of the program calls.
//
// Implementations: NoneHost (desktop default: nothing answers), ScriptedHost (tests), SimHost
// (desktop play: simulated advertisements) and JniHost (a real JVM, on Android or in tests).
//
// - Every method is called on the main thread, and only by HostBridge.
// - A host may throw or fail in any way; the bridge catches everything and drops it.
// - Messages back toward the game go through HostBridge::Post, from any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Host {
public:
    virtual ~Host() = default;

    // Calls the host method `method` with no argument (nullopt) or one text. True when the host
    // took the call; false when there is no host, no such method or the method failed.
    virtual bool Invoke(std::string_view method, const std::optional<std::string>& arg) = 0;
    // The host's static text field `field`, or nothing (no host, no such field, no value).
    virtual std::optional<std::string> ReadStaticText(std::string_view field) = 0;

    // --- Frames, for hosts that live in the game's window (the simulated one)
    // At the start of every frame, before that frame's host messages are delivered.
    virtual void OnFrameStart() {}
};

}  // namespace engine
