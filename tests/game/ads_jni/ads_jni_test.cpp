// The advertising front and the mistake refill over the JNI host, against a real JVM and the test
// host activity, which answers rewarded requests from a Java thread of its own.
#include <gtest/gtest.h>

#if defined(CC_HAVE_JNI) && defined(CC_TEST_JVM)

#include <functional>
#include <optional>

#include "tests/engine/host_jni/jvm_support.h"
#include "tests/game/ads/game_fixture.h"

CC_JVM_TEST_LSAN_SUPPRESSIONS()

using engine::HostBridge;
using engine::Time;
using jvm_test::TakeCalls;

namespace {

// Starts the activity for each test but installs no host: a test does that through FrontOn, or
// through InstallJni when it plays the whole game.
class AdsJniTest : public ads_test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_NE(jvm_test::Jvm(), nullptr) << "the JVM could not be created";
        jvm_test::CallActivityStatic("start");
        TakeCalls();
    }

    void InstallJni() {
        HostBridge::Install(std::make_unique<engine::JniHost>(
            engine::JniHostDef{.vm = jvm_test::Jvm(), .hostClass = jvm_test::kActivity}));
    }

    // A fresh world whose front read `platform` from the activity and serves advertisements.
    AdEmpty& FrontOn(const std::optional<std::string>& platform) {
        // The platform is held class-wide and outlives a world, so without this reset the second
        // case in a loop would still see the first one's platform. The activity's text has to be
        // set before LoadFront, because the front reads it while the scene starts.
        AdEmpty::ResetClassState();
        HostBridge::Reset();
        NewWorld();
        jvm_test::SetActivityText("platformName", platform);
        InstallJni();
        AdEmpty& front = LoadFront();
        // LoadFront starts the front with advertisements not served, so they are switched on by
        // hand here.
        front.AdTag = true;
        // Drops what was recorded while loading, so a test sees only the calls it causes itself.
        TakeCalls();
        return front;
    }

    int runs = 0;
    std::function<void()> Counted() {
        return [this] { ++runs; };
    }
};

TEST_F(AdsJniTest, ThePlatformIsReadFromTheActivitysStaticField) {
    // Only the exact spelling counts: "Oppo" differs from "OPPO" in case alone and ends as VIVO,
    // as do an unknown name and a null field.
    const std::pair<std::optional<std::string>, platformName> cases[] = {
        {"MI", platformName::MI},     {"VIVO", platformName::VIVO}, {"OPPO", platformName::OPPO},
        {"Oppo", platformName::VIVO}, {"小米", platformName::VIVO}, {std::nullopt, platformName::VIVO},
    };
    for (const auto& [reported, expected] : cases) {
        SCOPED_TRACE(reported.value_or("null"));
        FrontOn(reported);
        EXPECT_EQ(AdEmpty::CurrentPlatform(), expected);
    }
}

TEST_F(AdsJniTest, RequestsReachTheActivityByNameWithThePlatformRules) {
    using Op = std::function<void(AdEmpty&)>;
    struct Case {
        const char* platform;
        Op op;
        // One method name per line in call order; an empty string means the request must not reach
        // the activity.
        const char* calls;
    };
    // ADShowChaPing turns into ADShowNative on OPPO, but the static variant keeps its name there.
    // ADShowNative(false) is dropped on VIVO and sent on MI, while passing true gets it through on
    // VIVO.
    const Case cases[] = {
        {"OPPO", [](AdEmpty& f) { f.ADShowChaPing(); }, "ADShowNative\n"},
        {"MI", [](AdEmpty& f) { f.ADShowChaPing(); }, "ADShowChaPing\n"},
        {"VIVO", [](AdEmpty& f) { f.ADShowNative(false); }, ""},
        {"MI", [](AdEmpty& f) { f.ADShowNative(false); }, "ADShowNative\n"},
        {"VIVO", [](AdEmpty& f) { f.ADShowNative(true); }, "ADShowNative\n"},
        {"OPPO", [](AdEmpty&) { AdEmpty::ADShowChaPing_Static(); }, "ADShowChaPing\n"},
        {"VIVO",
         [](AdEmpty& f) {
             // Some Java names differ from the C++ ones: ADShowMoreExciting calls MoreExciting,
             // and Btn_CloseNativeAd calls DestroyNativeAd.
             f.ADShowKaiPing();
             f.ADShowBanner();
             f.ADShowNative_IntervalTime();
             f.ADShowNative_IntervalNumber();
             f.ADShowQuit();
             f.ADShowMoreExciting();
             f.ADShowMobileType();
             f.YinSiZhengCe();
             f.Btn_DisableShowBanner();
             f.Btn_EnableShowBanner();
             f.Btn_CloseNativeAd();
             f.SignoutOnlyAccount();
         },
         "ADShowKaiPing\nADShowBanner\nADShowNative_IntervalTime\nADShowNative_IntervalNumber\nADShowQuit\n"
         "MoreExciting\nADShowMobileType\nYinSiZhengCe\nDisableShowBanner\nEnableShowBanner\nDestroyNativeAd\n"
         "SignOutOnlyAccount\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calls);
        c.op(FrontOn(c.platform));
        EXPECT_EQ(TakeCalls(), c.calls);
        // A Java exception left pending would make most later JNI calls on this thread invalid, so
        // each case must end without one.
        EXPECT_FALSE(jvm_test::Env()->ExceptionCheck());
    }
}

TEST_F(AdsJniTest, YesStopsTimeUntilTheActivitysRewardArrivesFromItsThread) {
    AdEmpty& front = FrontOn("VIVO");
    front.ShowRewardPanel("看视频获得奖励", Counted());
    Press("RewardDialog", "Button_Yes");
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_EQ(TakeCalls(), "ADShowReward:Reward\n");
    // The answer is handed over only in a frame, so the callback has not run yet, however quick
    // the Java thread was.
    EXPECT_EQ(runs, 0);
    RunFrames();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    // Further frames must not pay the same reward again.
    RunFrames(3);
    EXPECT_EQ(runs, 1);
}

TEST_F(AdsJniTest, AFailedAnswerGivesTimeBackAndALaterRewardStillPays) {
    AdEmpty& front = FrontOn("VIVO");
    jvm_test::SetActivityText("rewardAnswer", "fail: the network gave no advertisement");
    front.ShowRewardPanel("看视频？", Counted());
    Press("RewardDialog", "Button_Yes");
    RunFrames();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(Time::TimeScale(), 1.0f);

    front.ShowRewardPanel("看视频？", Counted());
    Press("RewardDialog", "Button_No");
    // The calls were not taken after the first round, so both show here: Yes asked for the reward,
    // and No led to ADShowChaPing.
    EXPECT_EQ(TakeCalls(), "ADShowReward:Reward\nADShowChaPing\n");
    jvm_test::SendFromJavaThread("", "ReceiveRewardFromAndroid", "Reward");
    RunFrames();
    // Two callbacks were handed over, one per panel, yet a single reward runs just one, and it
    // does so even after No.
    EXPECT_EQ(runs, 1);
}

TEST_F(AdsJniTest, WithoutALiveActivityARewardIsAFailedOneAtOnce) {
    AdEmpty& front = FrontOn("VIVO");
    jvm_test::CallActivityStatic("stop");
    front.ShowRewardPanel("看视频？", Counted());
    Press("RewardDialog", "Button_Yes");
    // No frame has run since Yes: the failed call itself gives time back instead of waiting for an
    // answer that cannot come.
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(runs, 0);
    // The callback is kept after the failure rather than dropped.
    EXPECT_TRUE(front.onReward);
}

TEST_F(AdsJniTest, AWatchedAdRaisesTheRunningLevelsLimit) {
    InstallJni();
    StartGame(true);
    PlayLevel1();
    MakeMistakes(2);
    WatchAd(true);
    // Nothing was taken since SetUp, so this also shows that starting the game and entering the
    // level called nothing on the activity.
    EXPECT_EQ(TakeCalls(), "ADShowReward:Reward\n");
    EXPECT_EQ(CurLevel().LevelData.SuccessCondition.MistakeLimit, 6);
    EXPECT_EQ(HudMistakeText(), "2/6");
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

}  // namespace

#else

// Stands in when the JNI host is not built, so the run reports a skip with its reason instead of
// having no tests.
TEST(AdsJni, NeedsAJdk) {
    GTEST_SKIP() << "no JDK was found at configure time (CC_JAVA_HOME): the JNI host is not built";
}

#endif
