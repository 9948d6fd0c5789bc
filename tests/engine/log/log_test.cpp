// The engine log: levels, the enabled switch, notifications and their stack traces.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/guarded_call.h"
#include "engine/log/log.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The switch is shared by the whole process, so it is set before each test and again in
        // TearDown, which runs even when an assertion ended the test early.
        engine::Log::SetEnabled(true);
        engine::Log::SetEchoToStderr(false);
        subscription = engine::Log::Subscribe([this](const engine::LogMessage& m) { received.push_back(m); });
    }
    void TearDown() override { engine::Log::SetEnabled(true); }

    // Renders each message as "level: text", so Error("c") becomes "error: c". Stack traces are
    // left out because they would make exact comparison impossible.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (auto& m : received) out.push_back(std::string(engine::LogLevelName(m.level)) + ": " + m.text);
        return out;
    }

    std::vector<engine::LogMessage> received;
    // Declared after received, so it is destroyed first: the listener is gone before the vector it
    // writes to.
    engine::LogSubscription subscription;
};

TEST_F(LogTest, EveryLevelReachesSubscribers) {
    engine::Log::Info("a");
    engine::Log::Warning("b");
    engine::Log::Error("c");
    // An exception is logged at error level with its what() text; a failed Assert has the same
    // level, and one that holds writes nothing.
    engine::Log::Exception(std::runtime_error("d"));
    engine::Log::Assert(true, "not written");
    engine::Log::Assert(false, "e");
    EXPECT_THAT(Texts(), ElementsAre("info: a", "warning: b", "error: c", "error: d", "error: e"));
}

TEST_F(LogTest, WarningsAndErrorsCarryAStackTrace) {
    engine::Log::Info("quiet");
    engine::Log::Error("loud");
    // Must stop the test on a wrong count, because the next lines index both entries.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_TRUE(received[0].stackTrace.empty());
    EXPECT_FALSE(received[1].stackTrace.empty());
}

TEST_F(LogTest, DisabledLogTellsNobody) {
    engine::Log::SetEnabled(false);
    EXPECT_FALSE(engine::Log::Enabled());
    // A line written while the log is off is discarded, not held back: switching it on again
    // brings nothing but "shown".
    engine::Log::Error("hidden");
    engine::Log::SetEnabled(true);
    engine::Log::Info("shown");
    EXPECT_THAT(Texts(), ElementsAre("info: shown"));
}

// A subscription ends when its handle is destroyed or Reset. "one" reaches both listeners, "two"
// just the fixture's, and "three" neither.
TEST_F(LogTest, SubscriptionEndsWithItsHandle) {
    std::vector<std::string> second;
    {
        auto scoped = engine::Log::Subscribe([&](const engine::LogMessage& m) { second.push_back(m.text); });
        engine::Log::Info("one");
    }
    engine::Log::Info("two");
    subscription.Reset();
    engine::Log::Info("three");
    EXPECT_THAT(second, ElementsAre("one"));
    EXPECT_THAT(Texts(), ElementsAre("info: one", "info: two"));
}

TEST_F(LogTest, ListenerMaySubscribeAndUnsubscribeWhileBeingTold) {
    engine::LogSubscription late;
    std::vector<std::string> lateTexts;
    // The handle has to exist before the listener that resets it can refer to it, so an empty one
    // is made first and assigned afterwards.
    auto self = std::make_shared<engine::LogSubscription>();
    *self = engine::Log::Subscribe([&](const engine::LogMessage& m) {
        if (m.text == "first") {
            // The listener list changes while "first" is still being delivered, yet that delivery
            // must not reach the new listener.
            late = engine::Log::Subscribe([&](const engine::LogMessage& n) { lateTexts.push_back(n.text); });
            self->Reset();  // drops the listener that is running now
        }
    });
    engine::Log::Info("first");
    engine::Log::Info("second");
    EXPECT_THAT(lateTexts, ElementsAre("second")) << "a listener added while telling hears from the next line";
}

// GuardedCall: whatever escapes the callback is logged once at error level and stops there; the
// description is built only when something failed. A report that takes the failure's message
// words the log itself, and is likewise called for failures only.
TEST_F(LogTest, AGuardedCallLogsWhatEscapesAndGoesOn) {
    struct Case {
        std::function<void()> fn;
        bool returned;
        std::vector<std::string> logged;
        std::vector<std::string> reported;
    };
    // Each row gives the callback, the expected return value, the log lines when a description is
    // passed, and the reasons when a report is passed. The thrown 7 is no std::exception and has
    // no what(), so a fixed "unknown exception" wording takes its place.
    const std::vector<Case> cases = {
        {[] {}, true, {}, {}},
        {[] { throw std::runtime_error("no such level"); },
         false,
         {"error: Enter of Level failed: no such level"},
         {"no such level"}},
        {[] { throw 7; }, false, {"error: Enter of Level failed with an unknown exception"}, {"unknown exception"}},
    };
    for (const Case& c : cases) {
        received.clear();
        int described = 0;
        // The return value is true when the callback finished and false when something escaped it.
        bool returned = engine::GuardedCall(c.fn, [&] {
            ++described;
            return "Enter of Level";
        });
        EXPECT_EQ(returned, c.returned);
        EXPECT_EQ(Texts(), c.logged);
        EXPECT_EQ(described, c.returned ? 0 : 1) << "the description is for failures only";

        // Cleared again so that the second form is judged alone; lines from the first would break
        // the IsEmpty check below.
        received.clear();
        std::vector<std::string> reported;
        // A callable that takes the reason selects the reporting form. The view is copied into a
        // string because the vector is read after the call has ended.
        returned = engine::GuardedCall(c.fn, [&](std::string_view reason) { reported.emplace_back(reason); });
        EXPECT_EQ(returned, c.returned);
        EXPECT_EQ(reported, c.reported);
        EXPECT_THAT(Texts(), IsEmpty()) << "the report alone says what is logged";
    }
}

}  // namespace
