/*
 * Drives the bridge with a host whose behaviour is set beforehand: which calls it refuses, which
 * it answers with a message, and what its text fields say. Every call is recorded in order for the
 * test to compare. Messages travel the other way through the bridge's queue, either as a prepared
 * answer or by a direct Send, and reach the receiver only when a frame runs.
 */
#include <gtest/gtest.h>

#include "engine/host/backends/scripted/scripted_host.h"
#include "tests/engine/host/host_fixture.h"

using engine::HostBridge;
using engine::HostCall;
using host_test::HostTest;

namespace {

TEST_F(HostTest, ScriptedHostRecordsCallsRefusesAndAnswersAsTold) {
    auto& host = HostBridge::Install(std::make_unique<engine::ScriptedHost>());
    host.Refuse("ADShowQuit");
    host.AnswerCall("ADShowReward", {.object = "", .method = "ReceiveRewardFromAndroid", .text = "fail: no fill"});
    host.SetStaticText("platformName", "OPPO");
    HostBridge::SetDefaultReceiver("Front");
    auto& receiver = AddReceiver("Front");

    EXPECT_TRUE(HostBridge::Call("ADShowBanner"));
    EXPECT_FALSE(HostBridge::Call("ADShowQuit"));
    EXPECT_TRUE(HostBridge::Call("ADShowReward", "Reward"));
    EXPECT_EQ(HostBridge::ReadStaticText("platformName"), "OPPO");
    EXPECT_EQ(HostBridge::ReadStaticText("other"), std::nullopt);

    // The refused call is in the list as well: recording comes regardless of the answer. The two
    // calls made without an argument hold nullopt, not an empty text.
    const std::vector<HostCall> expected = {
        {"ADShowBanner", std::nullopt}, {"ADShowQuit", std::nullopt}, {"ADShowReward", "Reward"}};
    EXPECT_EQ(host.Calls(), expected);
    // The prepared answer was queued by the call, not delivered from inside it, so the game is
    // never re-entered in the middle of its own request.
    EXPECT_TRUE(receiver.received.empty());
    RunFrames(1);
    ASSERT_EQ(receiver.received.size(), 1u);
    EXPECT_EQ(receiver.received[0].method, "ReceiveRewardFromAndroid");
    EXPECT_EQ(receiver.received[0].text, "fail: no fill");

    auto traced = TraceEvents("host");
    ASSERT_EQ(traced.size(), 3u);
    EXPECT_EQ(traced[1]["taken"], false);
    EXPECT_EQ(traced[2]["taken"], true);
}

TEST_F(HostTest, AScriptsHostLineReachesTheDefaultReceiverAtTheNextFrame) {
    auto& host = HostBridge::Install(std::make_unique<engine::ScriptedHost>());
    HostBridge::SetDefaultReceiver("Front");
    auto& receiver = AddReceiver("Front");
    host.Send("ReceiveRewardFromAndroid", "Reward");
    EXPECT_TRUE(receiver.received.empty());
    RunFrames(1);
    ASSERT_EQ(receiver.received.size(), 1u);
    EXPECT_EQ(receiver.received[0].text, "Reward");
    EXPECT_TRUE(host.Calls().empty()) << "a message from the host is not a call toward it";
}

}  // namespace
