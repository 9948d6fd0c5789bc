// Lifecycle notifications: every live listener hears each one in the order it subscribed; one
// that subscribes or drops a subscription while being told changes the next notification only.
#include "engine/input/lifecycle.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/log.h"

namespace {

using engine::Lifecycle;
using engine::LifecycleEvent;

TEST(Lifecycle, ListenersAddedOrDroppedWhileBeingToldCountFromTheNextNotification) {
    std::vector<std::string> heard;
    engine::LifecycleSubscription late, second;
    bool subscribedLate = false;
    engine::LifecycleSubscription first = Lifecycle::Subscribe([&](LifecycleEvent e) {
        heard.push_back(std::string("first ") + engine::LifecycleEventName(e));
        if (!subscribedLate) late = Lifecycle::Subscribe([&](LifecycleEvent) { heard.push_back("late"); });
        subscribedLate = true;
        second.Reset();  // dropped while the notification runs: it was in the snapshot
    });
    second = Lifecycle::Subscribe(
        [&](LifecycleEvent e) { heard.push_back(std::string("second ") + engine::LifecycleEventName(e)); });
    Lifecycle::Notify(LifecycleEvent::Background);
    EXPECT_EQ(heard, (std::vector<std::string>{"first background", "second background"}));
    heard.clear();
    Lifecycle::Notify(LifecycleEvent::Back);
    EXPECT_EQ(heard, (std::vector<std::string>{"first back", "late"}));
}

TEST(Lifecycle, AListenerThatThrowsIsLoggedAndTheOthersAreStillTold) {
    std::vector<std::string> errors;
    engine::Log::SetEchoToStderr(false);
    auto logs = engine::Log::Subscribe([&](const engine::LogMessage& m) {
        if (m.level == engine::LogLevel::Error) errors.push_back(m.text);
    });
    int told = 0;
    auto broken = Lifecycle::Subscribe([](LifecycleEvent) { throw std::runtime_error("no level manager"); });
    auto fine = Lifecycle::Subscribe([&](LifecycleEvent) { ++told; });
    Lifecycle::Notify(LifecycleEvent::Foreground);
    EXPECT_EQ(told, 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "lifecycle foreground: a listener failed: no level manager");
    engine::Log::SetEchoToStderr(true);
}

}  // namespace
