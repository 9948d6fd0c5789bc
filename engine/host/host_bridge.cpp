/*
 * Carries calls from the game to the one installed host, and messages from the host back to
 * components of scene objects. Outward calls run at once on the caller's thread, and an exception
 * from the host ends here. Inward messages may come from another thread, so they collect in a
 * locked queue; the hook that Attach adds empties it in the world's Input phase and passes the
 * batch to Deliver. The host, the default receiver and the queue sit in one shared state, of which
 * just the queue part is guarded by the mutex.
 */
#include "engine/host/host_bridge.h"

#include <mutex>
#include <utility>
#include <vector>

#include "engine/trace/trace.h"
#include "engine/host/backends/none/none_host.h"
#include "engine/log/guarded_call.h"
#include "engine/log/log.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

struct BridgeState {
    // Never null: it starts as a NoneHost and Replace puts one in for a null pointer, so the calls
    // below dereference it untested.
    std::unique_ptr<Host> host = std::make_unique<NoneHost>();
    std::string receiver;

    std::mutex queueMutex;  // guards the two fields below; the only state other threads touch
    std::vector<HostMessage> queue;
    size_t dropped = 0;
};

// Built on first use. C++ makes that construction thread-safe, so a Post from another thread may
// be the first to get here.
BridgeState& State() {
    static BridgeState state;
    return state;
}

// A missing text is traced as null, which keeps it apart from an empty one.
nlohmann::json TextOrNull(const std::optional<std::string>& text) {
    return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}

bool CallHost(std::string_view method, const std::optional<std::string>& arg) {
    bool taken = false;
    try {
        taken = State().host->Invoke(method, arg);
    } catch (...) {
        taken = false;  // a failing host is dropped silently
    }
    if (Trace::Enabled()) Trace::Write("host", {{"method", method}, {"arg", TextOrNull(arg)}, {"taken", taken}});
    return taken;
}

void Deliver(World& world, const HostMessage& message) {
    // An empty name is resolved at delivery, not in Post, so a default receiver set between the
    // two still counts.
    const std::string& objectName = message.object.empty() ? State().receiver : message.object;
    std::string problem;
    std::vector<Ref<Component>> targets;
    if (objectName.empty()) {
        problem = "no scene object is named to receive host messages";
    } else if (SceneObject* object = world.Find(objectName); !object) {
        problem = "there is no active scene object named '" + objectName + "'";
    } else {
        // Targets are collected first and called later, so a method that changes the component
        // list cannot upset this loop, and a component it adds does not get this message.
        for (auto& component : object->Components()) {
            const ClassInfo* info = ClassOfObject(*component);
            if (info && info->FindMethod(message.method)) targets.emplace_back(component.get());
        }
        if (targets.empty())
            problem = "no component of scene object '" + objectName + "' has a method '" + message.method + "'";
    }
    // Written before the calls: "delivered" means that a target was found. A method that throws
    // afterwards shows up as a logged error.
    if (Trace::Enabled())
        Trace::Write("host-message", {{"object", objectName},
                                      {"method", message.method},
                                      {"arg", message.text},
                                      {"delivered", problem.empty()}});
    if (!problem.empty()) {
        Log::Warning("host message '" + message.method + "' not delivered: " + problem);
        return;
    }
    // A receiver may destroy or add components; the Refs taken above stay safe to test.
    for (auto& target : targets) {
        Component* component = target.Get();
        // An earlier target of the same message may have destroyed this one.
        if (!component) continue;
        GuardedCall([&] { InvokeMethod(*component, message.method, MethodArg(message.text)); },
                    [&] { return "host message '" + message.method + "' to '" + objectName + "'"; });
    }
}

}  // namespace

void HostBridge::Replace(std::unique_ptr<Host> host) {
    // The old host goes only after the new one is in place: a host that answers pending
    // requests as it is destroyed posts into a bridge that is already consistent.
    std::unique_ptr<Host> old = std::exchange(State().host, host ? std::move(host) : std::make_unique<NoneHost>());
}

void HostBridge::InstallNone() { Replace(nullptr); }

Host& HostBridge::Current() { return *State().host; }

bool HostBridge::Call(std::string_view method) { return CallHost(method, std::nullopt); }

// An empty `arg` still counts as an argument; the overload above passes none at all.
bool HostBridge::Call(std::string_view method, std::string_view arg) { return CallHost(method, std::string(arg)); }

std::optional<std::string> HostBridge::ReadStaticText(std::string_view field) {
    std::optional<std::string> value;
    try {
        value = State().host->ReadStaticText(field);
    } catch (...) {
        value.reset();
    }
    if (Trace::Enabled()) Trace::Write("host-field", {{"field", field}, {"value", TextOrNull(value)}});
    return value;
}

void HostBridge::Post(HostMessage message) {
    BridgeState& s = State();
    std::lock_guard lock(s.queueMutex);
    // The messages already waiting are kept and the newcomer is lost. With 1030 posts between two
    // deliveries, 1024 arrive and 6 are counted as dropped.
    if (s.queue.size() >= kMaxPending) {
        ++s.dropped;
        return;
    }
    s.queue.push_back(std::move(message));
}

size_t HostBridge::PendingCount() {
    BridgeState& s = State();
    std::lock_guard lock(s.queueMutex);
    return s.queue.size();
}

void HostBridge::SetDefaultReceiver(std::string objectName) { State().receiver = std::move(objectName); }

const std::string& HostBridge::DefaultReceiver() { return State().receiver; }

void HostBridge::Attach(World& world) {
    world.AddFrameHook(FramePhase::Input, [&world] {
        try {
            // Runs before the delivery, so what the host posts here reaches the game in the same
            // frame.
            Current().OnFrameStart();
        } catch (...) {
            // a failing host is dropped silently; its messages are still delivered
        }
        DeliverPending(world);
    });
}

void HostBridge::DeliverPending(World& world) {
    BridgeState& s = State();
    std::vector<HostMessage> batch;
    size_t dropped = 0;
    {
        // The lock covers just the swap. A receiver may cause a new Post on this same thread,
        // which would lock the mutex a second time if it were still held; such a message lands in
        // the fresh queue instead.
        std::lock_guard lock(s.queueMutex);
        batch.swap(s.queue);
        dropped = std::exchange(s.dropped, 0);
    }
    if (dropped)
        Log::Warning(std::to_string(dropped) + " host messages were dropped: " + std::to_string(kMaxPending) +
                     " were already waiting for the next frame");
    for (const HostMessage& message : batch) Deliver(world, message);
}

void HostBridge::Reset() {
    // Comes before the lock and the clearing: a host that posts while being destroyed needs the
    // mutex, and its last messages are then cleared with the rest.
    InstallNone();
    BridgeState& s = State();
    s.receiver.clear();
    std::lock_guard lock(s.queueMutex);
    s.queue.clear();
    s.dropped = 0;
}

}  // namespace engine
