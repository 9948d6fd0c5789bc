/*
 * Checks the contract between the game and its host in both directions. Calls and field reads
 * toward the host return at once and turn a missing or throwing host into a plain refusal.
 * Messages from the host are queued by Post from whatever thread, then handed to named methods of
 * scene objects when a frame runs, in the order they came. The tests read the outcome from three
 * places: the receiver's records, the log and the trace file.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/host/backends/scripted/scripted_host.h"
#include "tests/engine/host/host_fixture.h"

using engine::HostBridge;
using host_test::HostTest;

namespace {

TEST_F(HostTest, WithoutAHostEveryCallFailsQuietlyAndIsTraced) {
    EXPECT_FALSE(HostBridge::Call("ADShowBanner"));
    EXPECT_FALSE(HostBridge::Call("ADShowReward", "Reward"));
    EXPECT_EQ(HostBridge::ReadStaticText("platformName"), std::nullopt);
    RunFrames(1);

    auto calls = TraceEvents("host");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0]["method"], "ADShowBanner");
    // A call made without an argument is traced with null, which keeps it apart from a call whose
    // argument is a text.
    EXPECT_TRUE(calls[0]["arg"].is_null());
    EXPECT_EQ(calls[0]["taken"], false);
    EXPECT_EQ(calls[1]["method"], "ADShowReward");
    EXPECT_EQ(calls[1]["arg"], "Reward");
    auto fields = TraceEvents("host-field");
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0]["field"], "platformName");
    EXPECT_TRUE(fields[0]["value"].is_null());
    EXPECT_TRUE(logs.empty()) << "a failed host call is dropped without a message";
}

TEST_F(HostTest, AHostThatThrowsIsDroppedLikeOneThatFails) {
    // Throws both standard exceptions and a bare int, so a bridge that caught only std::exception
    // would let the second one escape into the game.
    struct ThrowingHost : engine::Host {
        bool Invoke(std::string_view, const std::optional<std::string>&) override { throw std::runtime_error("x"); }
        std::optional<std::string> ReadStaticText(std::string_view) override { throw 42; }
        void OnFrameStart() override { throw std::runtime_error("frame"); }
    };
    HostBridge::Install(std::make_unique<ThrowingHost>());
    auto& receiver = AddReceiver("Front");
    // Queued while the installed host throws at every frame start. The failure there must not cost
    // the frame its deliveries.
    HostBridge::Post({.object = "Front", .method = "OnHostMessage", .text = "still arrives"});

    EXPECT_FALSE(HostBridge::Call("ADShowChaPing"));
    EXPECT_EQ(HostBridge::ReadStaticText("platformName"), std::nullopt);
    RunFrames(1);
    ASSERT_EQ(receiver.received.size(), 1u);
    EXPECT_EQ(receiver.received[0].text, "still arrives");
}

TEST_F(HostTest, MessagesFromAnyThreadArriveOnTheMainThreadAtTheNextFrameInOrder) {
    auto& receiver = AddReceiver("Front");
    // An empty frame goes first, so the delivery falls into the second one; that is the 2 expected
    // in the trace's f field below.
    RunFrames(1);
    std::thread hostThread([] {
        for (int i = 0; i < 3; ++i)
            HostBridge::Post({.object = "Front", .method = "OnHostMessage", .text = "m" + std::to_string(i)});
    });
    // Joining first means all three posts have happened before the count is read, and the
    // receiver's records are not looked at while another thread is still posting.
    hostThread.join();
    EXPECT_TRUE(receiver.received.empty()) << "nothing is delivered between frames";
    EXPECT_EQ(HostBridge::PendingCount(), 3u);

    RunFrames(1);
    ASSERT_EQ(receiver.received.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(receiver.received[i].text, "m" + std::to_string(i));
        // The id was noted inside the receiving method, so this proves that delivery moved from
        // the posting thread to the one that runs the frames.
        EXPECT_EQ(receiver.received[i].thread, std::this_thread::get_id());
    }
    RunFrames(1);
    EXPECT_EQ(receiver.received.size(), 3u) << "each message is delivered once";

    auto delivered = TraceEvents("host-message");
    ASSERT_EQ(delivered.size(), 3u);
    EXPECT_EQ(delivered[0]["object"], "Front");
    EXPECT_EQ(delivered[0]["method"], "OnHostMessage");
    EXPECT_EQ(delivered[0]["arg"], "m0");
    EXPECT_EQ(delivered[0]["delivered"], true);
    EXPECT_EQ(delivered[0]["f"], 2);
}

TEST_F(HostTest, AnAnswerGivenDuringDeliveryWaitsForTheNextFrame) {
    auto& host = HostBridge::Install(std::make_unique<engine::ScriptedHost>());
    host.AnswerCall("ADShowReward", {.object = "Front", .method = "ReceiveRewardFromAndroid", .text = "Reward"});
    auto& receiver = AddReceiver("Front");
    receiver.onReceive = [&] {
        // The record is added before this callback runs, so the size is 1 during the first
        // delivery only. Without the check the answer would trigger another request, and that one
        // another answer, without end.
        if (receiver.received.size() == 1) HostBridge::Call("ADShowReward", "Reward");
    };
    HostBridge::Post({.object = "Front", .method = "OnHostMessage", .text = "go"});

    // In this frame "go" is delivered and the host's answer joins the queue during that very
    // delivery. It must stay there: one record now, the second after another frame.
    RunFrames(1);
    ASSERT_EQ(receiver.received.size(), 1u);
    RunFrames(1);
    ASSERT_EQ(receiver.received.size(), 2u);
    EXPECT_EQ(receiver.received[1].method, "ReceiveRewardFromAndroid");
}

TEST_F(HostTest, EveryComponentWithTheMethodReceivesAndTheDefaultReceiverTakesUnaddressedMessages) {
    auto& first = AddReceiver("Front");
    // A second receiver on the same object. Delivery must not stop at the first component that has
    // the method.
    auto& second = first.Owner().AddComponent<host_test::Receiver>();
    HostBridge::SetDefaultReceiver("Front");
    HostBridge::Post({.object = "", .method = "Ping", .text = "ignored by a method without argument"});
    RunFrames(1);
    ASSERT_EQ(first.received.size(), 1u);
    ASSERT_EQ(second.received.size(), 1u);
    EXPECT_EQ(first.received[0].method, "Ping");
}

// A message that cannot be delivered is reported with what was missing, and never stops the
// messages behind it.
TEST_F(HostTest, UndeliverableMessagesAreReportedAndTheRestStillArrive) {
    // The delivered flag tells whether a receiving method was found, not whether it succeeded: a
    // wrong argument type and a throwing receiver are logged as errors and still count as
    // delivered, while a missing or inactive target is a warning and does not.
    struct Case {
        const char* what;
        engine::HostMessage message;
        engine::LogLevel level;
        const char* logPart;
        bool delivered;
    };
    const Case cases[] = {
        {"no such object", {"Nobody", "OnHostMessage", "x"}, engine::LogLevel::Warning, "'Nobody'", false},
        {"no such method", {"Front", "Missing", "x"}, engine::LogLevel::Warning, "'Missing'", false},
        {"no receiver named", {"", "OnHostMessage", "x"}, engine::LogLevel::Warning, "no scene object is named", false},
        {"inactive object", {"Hidden", "OnHostMessage", "x"}, engine::LogLevel::Warning, "'Hidden'", false},
        {"wrong argument type", {"Front", "TakesInt", "Reward"}, engine::LogLevel::Error, "'TakesInt'", true},
        {"receiver throws", {"Front", "Throws", "x"}, engine::LogLevel::Error, "the receiver refused", true},
    };
    auto& receiver = AddReceiver("Front");
    // The object exists and has the right component and method, so being inactive is the only
    // reason left for the refusal.
    world.CreateObject("Hidden").AddComponent<host_test::Receiver>().Owner().SetActive(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logs.clear();
        receiver.received.clear();
        HostBridge::Post(c.message);
        // Sits directly behind the bad message in the same queue and must arrive in the same
        // frame.
        HostBridge::Post({.object = "Front", .method = "OnHostMessage", .text = "after"});
        RunFrames(1);
        EXPECT_TRUE(Logged(c.level, c.logPart)) << "log: " << (logs.empty() ? "(none)" : logs[0].text);
        // Exactly one record also shows that the bad message itself left none.
        ASSERT_EQ(receiver.received.size(), 1u);
        EXPECT_EQ(receiver.received[0].text, "after");
        auto events = TraceEvents("host-message");
        ASSERT_GE(events.size(), 2u);
        // The trace file grows over all cases, and each one adds its own message and then "after".
        // The case's event is therefore the last but one: after the third case there are six, and
        // index 4 is looked at.
        EXPECT_EQ(events[events.size() - 2]["delivered"], c.delivered);
    }
}

TEST_F(HostTest, TheHostsTextIsPassedOnAsItIs) {
    auto& receiver = AddReceiver("Front");
    // The texts hold format directives, path and shell syntax, a zero byte and multi-byte
    // characters, none of which may be interpreted. The one with the zero byte needs its explicit
    // length of 3, since built from a plain literal it would end after "a".
    const std::string texts[] = {"%s%n%x{}", "../../etc/passwd", "$(rm -rf /)", std::string("a\0b", 3), "奖励🎁", ""};
    for (const auto& text : texts) HostBridge::Post({.object = "Front", .method = "OnHostMessage", .text = text});
    RunFrames(1);
    ASSERT_EQ(receiver.received.size(), std::size(texts));
    for (size_t i = 0; i < std::size(texts); ++i) EXPECT_EQ(receiver.received[i].text, texts[i]);
}

TEST_F(HostTest, AFloodingHostIsCappedAndTheDropIsLogged) {
    auto& receiver = AddReceiver("Front");
    // Five more than the queue holds. The surplus is dropped at posting time, which is why the
    // count stands at the limit before a frame has run.
    for (size_t i = 0; i < HostBridge::kMaxPending + 5; ++i)
        HostBridge::Post({.object = "Front", .method = "Ping", .text = ""});
    EXPECT_EQ(HostBridge::PendingCount(), HostBridge::kMaxPending);
    RunFrames(1);
    EXPECT_EQ(receiver.received.size(), HostBridge::kMaxPending);
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "5 host messages were dropped"));
    // Delivery has emptied the queue, so the limit applies to what is waiting and not to the total
    // ever posted.
    HostBridge::Post({.object = "Front", .method = "Ping", .text = ""});
    RunFrames(1);
    EXPECT_EQ(receiver.received.size(), HostBridge::kMaxPending + 1) << "the queue takes messages again";
}

TEST_F(HostTest, AReceiverDestroyedBeforeTheFrameGetsNothing) {
    auto& receiver = AddReceiver("Front");
    HostBridge::Post({.object = "Front", .method = "OnHostMessage", .text = "late"});
    // From here on the receiver is not touched again; the test judges by the trace alone.
    world.Destroy(receiver.Owner());
    RunFrames(2);
    auto events = TraceEvents("host-message");
    // Two frames ran but there is one event: a message without a target is given up on, not kept
    // for another try.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["delivered"], false);
}

}  // namespace
