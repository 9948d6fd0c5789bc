// The JNI host against a real JVM. One JVM per process: it is made on first use and lives until
// the process ends.
#include <gtest/gtest.h>

#if defined(CC_HAVE_JNI) && defined(CC_TEST_JVM)

#include <string>

#include "engine/host/backends/jni/jni_host.h"
#include "tests/engine/host/host_fixture.h"
#include "tests/engine/host_jni/jvm_support.h"

// Stands outside the unnamed namespace: under AddressSanitizer it defines a function that the leak
// checker finds by its C name, and internal linkage would hide it. In other builds it expands to
// nothing.
CC_JVM_TEST_LSAN_SUPPRESSIONS()

using engine::HostBridge;
using engine::JniHost;

namespace {

using jvm_test::CallActivityStatic;
using jvm_test::Env;
using jvm_test::Jvm;
using jvm_test::kActivity;
using jvm_test::SendFromJavaThread;
using jvm_test::TakeCalls;

class JniHostTest : public host_test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // Set-up must end here on a null JVM, because Env(), which the next calls go through, uses
        // the pointer from Jvm() directly.
        ASSERT_NE(Jvm(), nullptr) << "the JVM could not be created";
        CallActivityStatic("start");
        // The JVM outlives each test, so calls recorded by an earlier one are taken and dropped
        // here; the exact comparisons with TakeCalls() would see them otherwise.
        TakeCalls();
    }

    // The bridge takes ownership of the host and hands back a reference to it. A test may install
    // several in a row; later bridge calls go to the newest.
    JniHost& InstallHost(std::string hostClass = kActivity) {
        return HostBridge::Install(
            std::make_unique<JniHost>(engine::JniHostDef{.vm = Jvm(), .hostClass = std::move(hostClass)}));
    }
};

TEST_F(JniHostTest, CallsReachTheActivityAndItsPlatformFieldIsRead) {
    JniHost& host = InstallHost();
    EXPECT_TRUE(host.MessagesBound());
    EXPECT_TRUE(HostBridge::Call("ADShowBanner"));
    EXPECT_TRUE(HostBridge::Call("ADShowChaPing"));
    EXPECT_TRUE(HostBridge::Call("ADShowReward", "Reward"));
    // A call without text is recorded as its bare name and one with text as name:text, in call
    // order.
    EXPECT_EQ(TakeCalls(), "ADShowBanner\nADShowChaPing\nADShowReward:Reward\n");
    EXPECT_EQ(HostBridge::ReadStaticText("platformName"), "MI");
}

TEST_F(JniHostTest, FailuresAreDroppedAndLeaveNoPendingJavaException) {
    InstallHost();
    struct Case {
        const char* what;
        std::function<bool()> attempt;
    };
    // Calls report failure as false and reads as an empty optional; has_value() brings both to one
    // bool so the loop can treat them alike. Two rows name real methods in the wrong shape:
    // ADShowBanner takes no text and ADShowReward needs one.
    const Case cases[] = {
        {"the method throws", [] { return HostBridge::Call("Fail"); }},
        {"no such method", [] { return HostBridge::Call("NoSuchMethod"); }},
        {"a text for a method without one", [] { return HostBridge::Call("ADShowBanner", "x"); }},
        {"no text for a method with one", [] { return HostBridge::Call("ADShowReward"); }},
        {"not a Java name", [] { return HostBridge::Call("ADShow Banner;"); }},
        {"no such field", [] { return HostBridge::ReadStaticText("noSuchField").has_value(); }},
        {"a field that is not text", [] { return HostBridge::ReadStaticText("count").has_value(); }},
        {"a null text field", [] { return HostBridge::ReadStaticText("nothing").has_value(); }},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.attempt()) << c.what;
        // Checked after every attempt, since most JNI functions must not be called while an
        // exception is pending and the next case would run on top of it.
        EXPECT_FALSE(Env()->ExceptionCheck()) << c.what;
    }
    EXPECT_EQ(TakeCalls(), "");
    EXPECT_TRUE(HostBridge::Call("ADShowNative")) << "the host works on after failures";
    EXPECT_EQ(TakeCalls(), "ADShowNative\n");
}

TEST_F(JniHostTest, AMissingClassOrActivityIsDroppedSilently) {
    InstallHost("cabinetcatch/host/test/NoSuchActivity");
    EXPECT_FALSE(HostBridge::Call("ADShowBanner"));
    EXPECT_EQ(HostBridge::ReadStaticText("platformName"), std::nullopt);
    EXPECT_FALSE(Env()->ExceptionCheck());

    // Here the activity class is right and just the message class is missing: installing still
    // yields a host, and MessagesBound() tells the difference.
    JniHost& noMessages = HostBridge::Install(std::make_unique<JniHost>(
        engine::JniHostDef{.vm = Jvm(), .hostClass = kActivity, .messageClass = "cabinetcatch/host/NoSuchMessages"}));
    EXPECT_FALSE(noMessages.MessagesBound());
    EXPECT_FALSE(Env()->ExceptionCheck());

    InstallHost();
    // The activity was live when the host was installed and goes away afterwards, so the host has
    // to notice its absence at the time of the call.
    CallActivityStatic("stop");
    EXPECT_FALSE(HostBridge::Call("ADShowBanner")) << "no live activity";
    EXPECT_EQ(HostBridge::ReadStaticText("platformName"), "MI") << "the static field needs no activity";
    EXPECT_TRUE(logs.empty());
}

TEST_F(JniHostTest, AMessageFromAJavaThreadArrivesOnTheMainThreadAtTheNextFrame) {
    InstallHost();
    auto& receiver = AddReceiver("Front");
    RunFrames(1);
    // The gift sign lies outside the basic plane, where JNI's modified UTF-8 differs from standard
    // UTF-8, so copying bytes between the two would alter the text.
    SendFromJavaThread("Front", "OnHostMessage", "from Java 奖励🎁");
    // Sending just queues the message. Both checks rely on it being queued before
    // SendFromJavaThread returns; the next frame then delivers it on the thread that runs the
    // frame.
    EXPECT_TRUE(receiver.received.empty());
    EXPECT_EQ(HostBridge::PendingCount(), 1u);
    RunFrames(1);
    ASSERT_EQ(receiver.received.size(), 1u);
    EXPECT_EQ(receiver.received[0].text, "from Java 奖励🎁");
    EXPECT_EQ(receiver.received[0].thread, std::this_thread::get_id());
}

TEST_F(JniHostTest, TheActivityAnswersARewardedRequestThroughTheDefaultReceiver) {
    InstallHost();
    HostBridge::SetDefaultReceiver("Front");
    auto& receiver = AddReceiver("Front");
    ASSERT_TRUE(HostBridge::Call("ADShowReward", "Reward"));
    ASSERT_TRUE(HostBridge::Call("ADShowReward", "金币🎁"));
    EXPECT_EQ(TakeCalls(), "ADShowReward:Reward\nADShowReward:金币🎁\n");
    RunFrames(1);
    ASSERT_EQ(receiver.received.size(), 2u);
    EXPECT_EQ(receiver.received[0].method, "ReceiveRewardFromAndroid");
    EXPECT_EQ(receiver.received[0].text, "Reward");
    // The two requests show both answers in request order: "Reward" comes back unchanged, the
    // other text with "fail:" in front.
    EXPECT_EQ(receiver.received[1].text, "fail:金币🎁");
}

}  // namespace

#else

TEST(JniHost, NeedsAJdk) {
    GTEST_SKIP() << "no JDK was found at configure time (CC_JAVA_HOME): the JNI host is not built";
}

#endif
