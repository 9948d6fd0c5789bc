// ScriptedHost: a host for tests and scripted runs (--host scripted). It records every call,
// takes every call unless told to refuse a method, answers calls as it is told, and reports the
// static texts it is given.
//
//   auto& host = engine::HostBridge::Install(std::make_unique<engine::ScriptedHost>());
//   host.AnswerCall("ADShowReward", {.method = "ReceiveRewardFromAndroid", .text = "Reward"});
//   host.SetStaticText("platformName", "OPPO");
//
// Answers are posted through HostBridge like any host's message, so they arrive at the start of
// the next frame, never inside the call that caused them. Main thread only.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/host/host.h"
#include "engine/host/host_bridge.h"

namespace engine {

struct HostCall {
    std::string method;
    std::optional<std::string> arg;
    friend bool operator==(const HostCall&, const HostCall&) = default;
};

class ScriptedHost final : public Host {
public:
    // After every later call of `method`, post `answer`. Replaces an earlier answer to it.
    void AnswerCall(std::string method, HostMessage answer);
    // Calls of `method` fail from now on, as with a host that lacks it (they are still recorded).
    void Refuse(std::string method);
    void SetStaticText(std::string field, std::string value);

    // The message of a script's `host METHOD TEXT` line: to the default receiver, next frame.
    void Send(std::string method, std::string text);

    // Every call so far, refused ones included, in order.
    const std::vector<HostCall>& Calls() const { return calls_; }

    bool Invoke(std::string_view method, const std::optional<std::string>& arg) override;
    std::optional<std::string> ReadStaticText(std::string_view field) override;

private:
    std::vector<HostCall> calls_;
    std::map<std::string, HostMessage, std::less<>> answers_;
    std::set<std::string, std::less<>> refused_;
    std::map<std::string, std::string, std::less<>> texts_;
};

}  // namespace engine
