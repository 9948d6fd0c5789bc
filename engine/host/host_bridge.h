// HostBridge: the process-wide way to the host application (host.h) and back. It owns the one
// installed host; with none installed it behaves as NoneHost.
//
// Toward the host — main thread only:
//   Call(method), Call(method, text)  call a host method by name. Nothing is returned to the
//                                     caller but whether the host took the call; failures (no
//                                     host, no such method, the method threw) are dropped.
//   ReadStaticText(field)             a static text field of the host, or nothing.
//   Every call writes a "host" trace event {method, arg: text or null, taken}, answered or not;
//   every field read a "host-field" event {field, value: text or null}.
//
// From the host — any thread:
//   Post(message)   queues a message: a method name and one text for a named scene object.
//   The queue is delivered on the main thread at the start of the next frame of the attached
//   world (its Input phase), in the order posted. A message posted while messages are being
//   delivered (a host answering at once) waits for the frame after. At most kMaxPending messages
//   wait; further ones are dropped and the drop is logged at the next delivery.
//
// Delivery: the named method is called, with the text, on every component of the first active
// scene object of that name whose class describes the method (engine::InvokeMethod), in the
// object's component order. A message without an object name goes to the default receiver,
// which the game names (the scene object that takes the host's answers). Each message writes a
// "host-message" trace event {object, method, arg, delivered}. A message that finds no object or
// no such method is logged as a warning naming both; a method that throws is logged as an error;
// neither stops the frame. The host's text is only ever passed on as data.
//
// The game's side, in short:
//   engine::HostBridge::Call("ADShowChaPing");                       // a request, fire and forget
//   engine::HostBridge::Call("ADShowReward", award);                 // a request with one text
//   auto name = engine::HostBridge::ReadStaticText("platformName");  // nothing without a host
//   engine::HostBridge::SetDefaultReceiver(Owner().Name());          // the object taking answers
// and the receiving component describes the answer's method (c.Method("ReceiveRewardFromAndroid",
// ...)) so that delivery can find it.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/host/host.h"

namespace engine {

class World;

struct HostMessage {
    std::string object;  // scene object name; empty: the default receiver
    std::string method;
    std::string text;
};

class HostBridge {
public:
    static constexpr size_t kMaxPending = 1024;

    // --- The host (main thread)
    // Installs `host` in place of the current one, which is destroyed. Returns the installed
    // host, valid until the next Install or Reset. Not to be called from inside a host's call.
    template <class T>
    static T& Install(std::unique_ptr<T> host) {
        T& ref = *host;
        Replace(std::move(host));
        return ref;
    }
    static void InstallNone();
    static Host& Current();

    // --- Calls toward the host (main thread)
    static bool Call(std::string_view method);
    static bool Call(std::string_view method, std::string_view arg);
    static std::optional<std::string> ReadStaticText(std::string_view field);

    // --- Messages from the host
    static void Post(HostMessage message);  // any thread
    static size_t PendingCount();           // any thread
    static void SetDefaultReceiver(std::string objectName);
    static const std::string& DefaultReceiver();

    // Adds to `world`'s Input phase: the host's OnFrameStart, then DeliverPending. Once per world;
    // the hook goes with the world.
    static void Attach(World& world);
    // Delivers every message posted before the call to `world`'s scene objects.
    static void DeliverPending(World& world);

    // Back to the start: no host, an empty queue, no default receiver (tests, shut-down).
    static void Reset();

private:
    static void Replace(std::unique_ptr<Host> host);
};

}  // namespace engine
