// The JNI host against a real JVM. One JVM per process: it is made on first use and lives until
// the process ends.
#include <gtest/gtest.h>

#if defined(CC_HAVE_JNI) && defined(CC_TEST_JVM)

#include <jni.h>

#include <string>

#include "engine/host/jni_host.h"
#include "tests/engine/host/host_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define CC_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CC_UNDER_ASAN 1
#endif
#endif

#ifdef CC_UNDER_ASAN
// The JVM keeps what it allocates until the process ends; those blocks are not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libjvm.so\nleak:libjava.so\n"; }
#endif

using engine::HostBridge;
using engine::JniHost;

namespace {

constexpr const char* kActivity = "cabinetcatch/host/test/TestHostActivity";

JavaVM* Jvm() {
    static JavaVM* vm = [] {
        std::string classPath = std::string("-Djava.class.path=") + CC_HOST_JNI_CLASSES;
        JavaVMOption options[] = {{classPath.data(), nullptr}};
        JavaVMInitArgs args{JNI_VERSION_1_8, 1, options, JNI_FALSE};
        JavaVM* made = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&made, reinterpret_cast<void**>(&env), &args) != JNI_OK) return static_cast<JavaVM*>(nullptr);
        return made;
    }();
    return vm;
}

JNIEnv* Env() {
    JNIEnv* env = nullptr;
    Jvm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    return env;
}

// Calls a static method of the test activity: ()V, or (String,String,String)V with texts.
void CallActivityStatic(const char* name) {
    JNIEnv* env = Env();
    jclass cls = env->FindClass(kActivity);
    ASSERT_NE(cls, nullptr);
    env->CallStaticVoidMethod(cls, env->GetStaticMethodID(cls, name, "()V"));
    ASSERT_FALSE(env->ExceptionCheck());
    env->DeleteLocalRef(cls);
}

void SendFromJavaThread(const std::string& object, const std::string& method, const std::string& text) {
    JNIEnv* env = Env();
    jclass cls = env->FindClass(kActivity);
    jmethodID send = env->GetStaticMethodID(cls, "sendFromThread", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
    using engine::detail::ToJavaString;
    env->CallStaticVoidMethod(cls, send, ToJavaString(env, object), ToJavaString(env, method), ToJavaString(env, text));
    ASSERT_FALSE(env->ExceptionCheck());
    env->DeleteLocalRef(cls);
}

std::string TakeCalls() {
    JNIEnv* env = Env();
    jclass cls = env->FindClass(kActivity);
    auto text = static_cast<jstring>(env->CallStaticObjectMethod(cls, env->GetStaticMethodID(cls, "takeCalls", "()Ljava/lang/String;")));
    std::string calls = engine::detail::FromJavaString(env, text);
    env->DeleteLocalRef(text);
    env->DeleteLocalRef(cls);
    return calls;
}

class JniHostTest : public host_test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        ASSERT_NE(Jvm(), nullptr) << "the JVM could not be created";
        CallActivityStatic("start");
        TakeCalls();
    }

    JniHost& InstallHost(std::string hostClass = kActivity) {
        return HostBridge::Install(std::make_unique<JniHost>(engine::JniHostDef{.vm = Jvm(), .hostClass = std::move(hostClass)}));
    }
};

TEST_F(JniHostTest, CallsReachTheActivityAndItsPlatformFieldIsRead) {
    JniHost& host = InstallHost();
    EXPECT_TRUE(host.MessagesBound());
    EXPECT_TRUE(HostBridge::Call("ADShowBanner"));
    EXPECT_TRUE(HostBridge::Call("ADShowChaPing"));
    EXPECT_TRUE(HostBridge::Call("ADShowReward", "Reward"));
    EXPECT_EQ(TakeCalls(), "ADShowBanner\nADShowChaPing\nADShowReward:Reward\n");
    EXPECT_EQ(HostBridge::ReadStaticText("platformName"), "MI");
}

TEST_F(JniHostTest, FailuresAreDroppedAndLeaveNoPendingJavaException) {
    InstallHost();
    struct Case {
        const char* what;
        std::function<bool()> attempt;
    };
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

    JniHost& noMessages = HostBridge::Install(std::make_unique<JniHost>(
        engine::JniHostDef{.vm = Jvm(), .hostClass = kActivity, .messageClass = "cabinetcatch/host/NoSuchMessages"}));
    EXPECT_FALSE(noMessages.MessagesBound());
    EXPECT_FALSE(Env()->ExceptionCheck());

    InstallHost();
    CallActivityStatic("stop");
    EXPECT_FALSE(HostBridge::Call("ADShowBanner")) << "no live activity";
    EXPECT_EQ(HostBridge::ReadStaticText("platformName"), "MI") << "the static field needs no activity";
    EXPECT_TRUE(logs.empty());
}

TEST_F(JniHostTest, AMessageFromAJavaThreadArrivesOnTheMainThreadAtTheNextFrame) {
    InstallHost();
    auto& receiver = AddReceiver("Front");
    RunFrames(1);
    SendFromJavaThread("Front", "OnHostMessage", "from Java 奖励🎁");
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
    EXPECT_EQ(receiver.received[1].text, "fail:金币🎁");
}

}  // namespace

#else

TEST(JniHost, NeedsAJdk) {
    GTEST_SKIP() << "no JDK was found at configure time (CC_JAVA_HOME): the JNI host is not built";
}

#endif
