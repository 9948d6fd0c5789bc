// Shared by the host tests: a world stepped by hand with the bridge attached, a receiving
// component that records what reaches it, and readers for the trace and the log.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/trace/trace.h"
#include "engine/host/host_bridge.h"
#include "engine/log/log.h"
#include "engine/module.h"
#include "engine/reflect/module.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "tests/support/world_fixture.h"

namespace host_test {

// One delivery as the receiving method saw it, with the thread it ran on, so that a test can tell
// where delivery took place.
struct Received {
    std::string method;
    std::string text;
    std::thread::id thread;
};

// Stands in for a game component that the host talks to. Messages reach it by method name through
// reflection, and each signature covers a different path: a text, no argument, a number that the
// text has to convert to, and a method that fails.
class Receiver : public engine::Component {
public:
    std::vector<Received> received;
    std::function<void()> onReceive;  // runs inside the receiving method

    void ReceiveRewardFromAndroid(std::string text) { Record("ReceiveRewardFromAndroid", std::move(text)); }
    void OnHostMessage(std::string text) { Record("OnHostMessage", std::move(text)); }
    void Ping() { Record("Ping", ""); }
    void TakesInt(int value) { Record("TakesInt", std::to_string(value)); }
    // Throws before anything is recorded, so a refused message leaves no trace in received.
    void Throws(std::string) { throw std::runtime_error("the receiver refused"); }

    // The names given here are the ones that messages address; they have to match the method texts
    // used in the tests.
    static void Describe(engine::ClassBuilder<Receiver>& c) {
        c.Base<engine::Component>();
        c.Method("ReceiveRewardFromAndroid", &Receiver::ReceiveRewardFromAndroid);
        c.Method("OnHostMessage", &Receiver::OnHostMessage);
        c.Method("Ping", &Receiver::Ping);
        c.Method("TakesInt", &Receiver::TakesInt);
        c.Method("Throws", &Receiver::Throws);
    }

private:
    void Record(std::string method, std::string text) {
        // Recorded before the callback, so a test's onReceive already finds the current message
        // counted.
        received.push_back({std::move(method), std::move(text), std::this_thread::get_id()});
        if (onReceive) onReceive();
    }
};

// The bridge and the trace are reached through static functions and outlive a single test, so
// state is reset at both ends and attached to a fresh world in between.
class HostTest : public test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::RegisterEngineModule();
        engine::Module::Define("host-tests").Add<Receiver>("tests.host.Receiver");
        engine::HostBridge::Reset();
        // The test's name is part of the path, which keeps tests from reading each other's events.
        tracePath_ = ::testing::TempDir() + "host_trace_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl";
        // A fatal failure here leaves SetUp at once; GoogleTest then skips the test body but still
        // runs TearDown.
        ASSERT_TRUE(engine::Trace::Open(tracePath_));
        engine::HostBridge::Attach(world);
    }

    void TearDown() override {
        // The bridge lets go first, because it is attached to the world that the base class takes
        // down last.
        engine::HostBridge::Reset();
        engine::Trace::Close();
        WorldTest::TearDown();
    }

    // The component belongs to the new object, so the reference is good only until that object is
    // destroyed.
    Receiver& AddReceiver(const std::string& objectName) {
        return world.CreateObject(objectName).AddComponent<Receiver>();
    }

    // Every trace event of kind `ev`, in order.
    std::vector<nlohmann::json> TraceEvents(const std::string& ev) const {
        // Reads the file from the start on each call, so the result covers everything since SetUp
        // and not just what is new since the last call.
        std::vector<nlohmann::json> out;
        std::ifstream in(tracePath_);
        for (std::string line; std::getline(in, line);) {
            auto event = nlohmann::json::parse(line);
            if (event["ev"] == ev) out.push_back(event);
        }
        return out;
    }

    bool Logged(engine::LogLevel level, const std::string& part) const {
        for (auto& m : logs)
            if (m.level == level && m.text.find(part) != std::string::npos) return true;
        return false;
    }

private:
    std::string tracePath_;
};

}  // namespace host_test
