// The advertising front with the none and the scripted host: platform rules, host requests,
// the reward flow with its time scale, the dialogs and the front's own lifecycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "engine/reflect/class_info.h"
#include "game/ads/advertising_system.h"
#include "tests/game/ads/ads_fixture.h"

using ads_test::CallTexts;
using ads_test::Texts;
using engine::HostBridge;
using engine::ScriptedHost;
using engine::Time;

namespace {

const engine::HostMessage kRewardAnswer{.object = "", .method = "ReceiveRewardFromAndroid", .text = "Reward"};

// GoogleTest builds a new fixture for each test, so the count of runs starts at zero there. Tests
// that loop over cases have to put it back themselves.
class AdEmptyTest : public ads_test::AdsTest {
protected:
    // A scripted host on `platform` that answers every rewarded request with `answer`, and a
    // front serving advertisements through it.
    AdEmpty& FrontOnHost(const std::string& platform = "VIVO", const std::string& answer = "Reward") {
        // The host and its answer are in place before the front is loaded, because the front reads
        // the platform name while it starts. AdTag set to true sends reward requests to the host
        // instead of granting them at once. The lines logged during loading are taken away last,
        // so a test sees just what it causes itself.
        host = &InstallScripted(platform);
        host->AnswerCall("ADShowReward", {.object = "", .method = "ReceiveRewardFromAndroid", .text = answer});
        AdEmpty& front = LoadFront();
        front.AdTag = true;
        TakeInfoLines();
        return front;
    }

    bool Showing(const std::string& dialog) { return Dialog(dialog)->ActiveSelf(); }

    // Points at the host installed last. After HostBridge::Reset() it has to be set again before
    // use, which the looping tests do by calling FrontOnHost.
    ScriptedHost* host = nullptr;
    int runs = 0;
    // The action captures the fixture and adds to `runs`, so it shows not only that a reward was
    // given but also how often.
    std::function<void()> Counted() {
        return [this] { ++runs; };
    }
};

TEST_F(AdEmptyTest, ThePlatformIsTheHostsNameOnlyWhenItIsExactlyOneOfTheThree) {
    struct Case {
        bool scriptedHost;
        std::optional<std::string> reported;  // nothing: the host has no such field
        platformName expected;
    };
    // The name is compared whole and with its case: "oppo", "OPPO " and "MI\nOPPO" are all
    // unknown. An unknown name, a missing field and a missing host all end at VIVO, the value that
    // a fresh class state holds.
    const Case cases[] = {
        {true, "MI", platformName::MI},           {true, "VIVO", platformName::VIVO},
        {true, "OPPO", platformName::OPPO},       {true, "oppo", platformName::VIVO},
        {true, "OPPO ", platformName::VIVO},      {true, "HUAWEI", platformName::VIVO},
        {true, "", platformName::VIVO},           {true, "MI\nOPPO", platformName::VIVO},
        {true, std::nullopt, platformName::VIVO}, {false, std::nullopt, platformName::VIVO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reported ? "'" + *c.reported + "'" : std::string(c.scriptedHost ? "no field" : "no host"));
        // The platform is kept by the class and not by the front, so without this reset a case
        // would inherit the result of the one before, as the last part of this test shows.
        AdEmpty::ResetClassState();
        HostBridge::Reset();
        NewWorld();
        if (c.scriptedHost) {
            ScriptedHost& scripted = InstallScripted();
            if (c.reported) scripted.SetStaticText("platformName", *c.reported);
        }
        LoadFront();
        EXPECT_EQ(AdEmpty::CurrentPlatform(), c.expected);
    }

    // A later front that reads no known name leaves what an earlier one found.
    AdEmpty::ResetClassState();
    // MI is read first and then a host with an unknown name follows, with no class reset between
    // them. A fresh state would give VIVO for HUAWEI, so MI at the end proves that the earlier
    // value was left alone.
    NewWorld();
    InstallScripted("MI");
    LoadFront();
    NewWorld();
    InstallScripted("HUAWEI");
    LoadFront();
    EXPECT_EQ(AdEmpty::CurrentPlatform(), platformName::MI);
}

TEST_F(AdEmptyTest, InterstitialAndNativeRequestsFollowThePlatform) {
    using Op = std::function<void(AdEmpty&)>;
    const Op chaPing = [](AdEmpty& f) { f.ADShowChaPing(); };
    const Op nativeOnlyOnMi = [](AdEmpty& f) { f.ADShowNative(false); };
    // The argument true asks for the native advertisement whatever the platform; with false it
    // goes out on MI alone, and elsewhere just a log line says that it is disabled.
    const Op nativeApplied = [](AdEmpty& f) { f.ADShowNative(true); };
    struct Case {
        const char* platform;
        const char* what;
        Op op;
        Texts calls;
        Texts lines;
    };
    // On OPPO the interstitial of the front becomes a native request and logs a second line saying
    // so. The static form makes no such exchange: it sends ADShowChaPing on OPPO too.
    const Case cases[] = {
        {"OPPO", "interstitial", chaPing, {"ADShowNative"}, {"ADShowNative", "OPPO平台插屏自动转化为原生"}},
        {"MI", "interstitial", chaPing, {"ADShowChaPing"}, {"ADShowChaPing"}},
        {"VIVO", "interstitial", chaPing, {"ADShowChaPing"}, {"ADShowChaPing"}},
        {"MI", "native", nativeOnlyOnMi, {"ADShowNative"}, {"ADShowNative"}},
        {"VIVO", "native", nativeOnlyOnMi, {}, {"非小米平台，原生已禁用"}},
        {"OPPO", "native", nativeOnlyOnMi, {}, {"非小米平台，原生已禁用"}},
        {"VIVO", "native applied", nativeApplied, {"ADShowNative"}, {"ADShowNative"}},
        {"OPPO", "native applied", nativeApplied, {"ADShowNative"}, {"ADShowNative"}},
        {"OPPO",
         "static interstitial",
         [](AdEmpty&) { AdEmpty::ADShowChaPing_Static(); },
         {"ADShowChaPing"},
         {"ADShowChaPing"}},
        {"VIVO", "static native", [](AdEmpty&) { AdEmpty::ADShowNative_Static(); }, {"ADShowNative"}, {"ADShowNative"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " on " + c.platform);
        AdEmpty::ResetClassState();
        HostBridge::Reset();
        NewWorld();
        AdEmpty& front = FrontOnHost(c.platform);
        c.op(front);
        EXPECT_EQ(CallTexts(*host), c.calls);
        EXPECT_EQ(TakeInfoLines(), c.lines);
    }
}

TEST_F(AdEmptyTest, EveryHostRequestCallsItsHostMethodAfterItsLogLineWithOrWithoutAHost) {
    using Op = std::function<void(AdEmpty&)>;
    struct Case {
        Op op;
        const char* call;  // what the host sees
        Texts lines;
    };
    // The host's method and the log line are listed apart because they do not always agree:
    // ADShowMoreExciting calls MoreExciting, Btn_CloseNativeAd calls DestroyNativeAd but logs
    // CloseNativeAd, and quitting and signing out log nothing. A text after the colon is the
    // argument of the call.
    const Case cases[] = {
        {[](AdEmpty& f) { f.ADShowKaiPing(); }, "ADShowKaiPing", {"ADShowKaiPing"}},
        {[](AdEmpty& f) { f.ADShowBanner(); }, "ADShowBanner", {"ADShowBanner"}},
        {[](AdEmpty& f) { f.ADShowNative_IntervalTime(); }, "ADShowNative_IntervalTime", {"ADShowNative_IntervalTime"}},
        {[](AdEmpty& f) { f.ADShowNative_IntervalNumber(); },
         "ADShowNative_IntervalNumber",
         {"ADShowNative_IntervalNumber"}},
        {[](AdEmpty& f) { f.ADShowQuit(); }, "ADShowQuit", {}},
        {[](AdEmpty& f) { f.ADShowMoreExciting(); }, "MoreExciting", {"ADShowMoreExciting"}},
        {[](AdEmpty& f) { f.ADShowMobileType(); }, "ADShowMobileType", {"ADShowMobileType"}},
        {[](AdEmpty& f) { f.YinSiZhengCe(); }, "YinSiZhengCe", {"YinSiZhengCe"}},
        {[](AdEmpty&) { AdEmpty::ADShowKaiPing_Static(); }, "ADShowKaiPing", {"ADShowKaiPing"}},
        {[](AdEmpty&) { AdEmpty::ADShowBanner_Static(); }, "ADShowBanner", {"ADShowBanner"}},
        {[](AdEmpty&) { AdEmpty::ADShowNative_IntervalTime_Static(); },
         "ADShowNative_IntervalTime",
         {"ADShowNative_IntervalTime"}},
        {[](AdEmpty&) { AdEmpty::ADShowNative_IntervalNumber_Static(); },
         "ADShowNative_IntervalNumber",
         {"ADShowNative_IntervalNumber"}},
        {[](AdEmpty&) { AdEmpty::ADShowQuit_Static(); }, "ADShowQuit", {}},
        {[](AdEmpty&) { AdEmpty::ADShowMoreExciting_Static(); }, "MoreExciting", {"ADShowMoreExciting"}},
        {[](AdEmpty&) { AdEmpty::ADShowMobileType_Static(); }, "ADShowMobileType", {"ADShowMobileType"}},
        {[](AdEmpty&) { AdEmpty::YinSiZhengCe_Static(); }, "YinSiZhengCe", {"YinSiZhengCe"}},
        {[](AdEmpty& f) { f.Btn_DisableShowBanner(); }, "DisableShowBanner", {"DisableShowBanner"}},
        {[](AdEmpty& f) { f.Btn_EnableShowBanner(); }, "EnableShowBanner", {"EnableShowBanner"}},
        {[](AdEmpty& f) { f.Btn_CloseNativeAd(); }, "DestroyNativeAd", {"CloseNativeAd"}},
        {[](AdEmpty& f) { f.SignoutOnlyAccount(); }, "SignOutOnlyAccount", {}},
        {[](AdEmpty&) { AdvertisingSystem::ADShowReward("金币"); }, "ADShowReward:金币", {"ADShowReward:金币"}},
    };
    // The pass with the host comes first. InstallNone then takes the host away, and the same
    // requests must still write the same lines.
    for (bool withHost : {true, false}) {
        if (!withHost) HostBridge::InstallNone();
        AdEmpty& front = withHost ? FrontOnHost("OPPO") : LoadFront();
        TakeInfoLines();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.call) + (withHost ? " with the scripted host" : " without a host"));
            // The list of calls grows over the whole pass, so its length is noted and just the
            // calls made after it are compared.
            size_t before = withHost ? host->Calls().size() : 0;
            c.op(front);
            if (withHost) {
                EXPECT_EQ(CallTexts(*host, before), Texts{c.call});
            }
            EXPECT_EQ(TakeInfoLines(), c.lines);
        }
        // TakeInfoLines has removed the information lines, so whatever is left would be a warning
        // or an error. The message is built only on failure, so logs.front() is not reached while
        // the list is empty.
        EXPECT_TRUE(logs.empty()) << "nothing but the log lines: " << logs.front().text;
    }
}

TEST_F(AdEmptyTest, YesStopsTimeUntilTheHostsRewardRunsThePendingActionOnce) {
    // The reward flow from beginning to end: the panel stores the action and waits, Yes stops time
    // and sends the request, and the answer runs the action, clears it and starts time again.
    AdEmpty& front = FrontOnHost();
    front.ShowRewardPanel("看视频获得奖励", Counted());
    EXPECT_TRUE(Showing("RewardDialog"));
    EXPECT_EQ(front.DialogText()->text, "看视频获得奖励");
    EXPECT_EQ(CallTexts(*host), Texts{}) << "the request waits for the player";

    // Scaled time is noted before the press, so that the frame which brings the answer can be
    // shown to have added nothing to it.
    double scaledBefore = Time::ScaledTime();
    Press("RewardDialog", "Button_Yes");
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_FALSE(Showing("RewardDialog"));
    EXPECT_EQ(CallTexts(*host), Texts{"ADShowReward:Reward"});
    EXPECT_EQ(runs, 0) << "the reward comes with the host's answer, not before";

    RunFrames();  // the answer arrives at the start of the frame, after time stood still for it
    EXPECT_EQ(Time::ScaledTime(), scaledBefore);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(front.onReward);
    // The action was cleared when it ran, so a repeated answer has nothing to run and the player
    // is not rewarded twice.
    host->Send("ReceiveRewardFromAndroid", "Reward");
    RunFrames(3);
    EXPECT_EQ(runs, 1) << "a second answer finds no pending action";
}

TEST_F(AdEmptyTest, AnyAnswerButExactlyRewardGivesNoRewardButGivesTimeBack) {
    // The answer has to be the exact word: a different case, a space on either side or text after
    // it turns it into a failure. Time must run again all the same, or the game would stay frozen
    // after an advertisement that was closed early.
    for (const char* answer : {"fail", "fail: closed", "reward", "Reward ", " Reward", "", "RewardRewardfail"}) {
        SCOPED_TRACE(std::string("'") + answer + "'");
        AdEmpty::ResetClassState();
        HostBridge::Reset();
        NewWorld();
        runs = 0;
        AdEmpty& front = FrontOnHost("VIVO", answer);
        front.ShowRewardPanel("看视频？", Counted());
        Press("RewardDialog", "Button_Yes");
        RunFrames();
        EXPECT_EQ(runs, 0);
        EXPECT_EQ(Time::TimeScale(), 1.0f);
        EXPECT_FALSE(Showing("RewardDialog"));
        // A failed answer does not throw the action away, so a proper one that arrives later can
        // still run it.
        EXPECT_TRUE(front.onReward) << "the action stays pending";
    }
}

TEST_F(AdEmptyTest, NoHidesTheDialogWithAnInterstitialAndALaterRewardStillRunsThePendingAction) {
    // The platform is OPPO so that the interstitial sent by No is seen in its changed form, as
    // ADShowNative.
    AdEmpty& front = FrontOnHost("OPPO");
    front.ShowRewardPanel("看视频？", Counted());
    Press("RewardDialog", "Button_No");
    EXPECT_FALSE(Showing("RewardDialog"));
    EXPECT_EQ(CallTexts(*host), Texts{"ADShowNative"}) << "the interstitial, as a native one on this platform";
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    // No reward was requested, so the scripted answer is not triggered and the frames pass without
    // a run. The action is still stored, and the message sent by hand below finds it.
    RunFrames(5);
    EXPECT_EQ(runs, 0);
    host->Send("ReceiveRewardFromAndroid", "Reward");
    RunFrames();
    EXPECT_EQ(runs, 1);
}

TEST_F(AdEmptyTest, WithoutADialogTextOrWithoutTheHostTheRewardIsAskedForAtOnce) {
    struct Case {
        bool adTag;
        const char* dialog;
        Texts calls;
        int runsAtOnce;
    };
    // An empty text opens no dialog, so there is nobody to wait for and the request leaves at
    // once. With AdTag off the host is not asked at all and the action runs inside the call, with
    // or without a text.
    const Case cases[] = {
        {true, "", {"ADShowReward:Reward"}, 0},  // the host's answer comes next frame
        {false, "看视频？", {}, 1},
        {false, "", {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.adTag ? "served" : "not served") + ", dialog '" + c.dialog + "'");
        HostBridge::Reset();
        NewWorld();
        runs = 0;
        AdEmpty& front = FrontOnHost();
        front.AdTag = c.adTag;
        // Starts from half speed so that the later check means something: at the usual scale of 1
        // it would pass even if nothing had set the time.
        Time::SetTimeScale(0.5f);
        front.ShowRewardPanel(c.dialog, Counted());
        EXPECT_FALSE(Showing("RewardDialog"));
        EXPECT_EQ(CallTexts(*host), c.calls);
        EXPECT_EQ(runs, c.runsAtOnce);
        if (!c.adTag) {
            EXPECT_EQ(Time::TimeScale(), 1.0f);
            EXPECT_EQ(TakeInfoLines(), Texts{"ADShowReward:Reward"});
        }
        // The frame brings the host's answer in the first case. In the other two it must add
        // nothing, so each case ends with exactly one run.
        RunFrames();
        EXPECT_EQ(runs, 1);
    }
}

TEST_F(AdEmptyTest, ARewardTheHostDoesNotTakeIsAFailedOneAtOnce) {
    for (bool refusingHost : {true, false}) {
        SCOPED_TRACE(refusingHost ? "host without the method" : "no host");
        HostBridge::Reset();
        NewWorld();
        runs = 0;
        // The front is set up with a working host first, because FrontOnHost installs one; the
        // host is then made to refuse or is removed. AdTag stays on, so this is a failed request
        // and not the free reward given when advertisements are not served.
        AdEmpty& front = FrontOnHost();
        if (refusingHost) host->Refuse("ADShowReward");
        else HostBridge::InstallNone();
        front.ShowRewardPanel("看视频？", Counted());
        Press("RewardDialog", "Button_Yes");
        EXPECT_EQ(Time::TimeScale(), 1.0f) << "no answer can come: the game must not stand still";
        EXPECT_EQ(runs, 0);
        EXPECT_TRUE(front.onReward);
    }
}

TEST_F(AdEmptyTest, ALaterRequestReplacesThePendingActionAndAnActionMayAskForTheNext) {
    AdEmpty& front = FrontOnHost();
    int first = 0, second = 0, chained = 0;
    front.ShowRewardPanel("一", [&] { ++first; });
    // This action asks for the next reward while it is itself being run. The pending action
    // therefore has to be taken out before it is called: if it were cleared afterwards, the new
    // one would be lost with it.
    front.ShowRewardPanel("二", [&] {
        ++second;
        AdEmpty::Instance()->ShowRewardPanel("三", [&] { ++chained; });
    });
    Press("RewardDialog", "Button_Yes");
    RunFrames();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(Showing("RewardDialog")) << "the chained request shows its dialog";
    EXPECT_EQ(front.DialogText()->text, "三");
    // The second round runs the chained action alone, so `second` stays at 1.
    Press("RewardDialog", "Button_Yes");
    RunFrames();
    EXPECT_EQ(chained, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(AdEmptyTest, AFailingActionIsReportedAndStillGivesTimeBack) {
    AdEmpty& front = FrontOnHost();
    // The exception is thrown while the host's answer is handled. It has to end in the log, and
    // the time scale must be restored in spite of it.
    front.ShowRewardPanel("看视频？", [] { throw std::runtime_error("the level is broken"); });
    Press("RewardDialog", "Button_Yes");
    RunFrames();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    // The whole log is searched, since other messages may stand before or after the error.
    bool reported = false;
    for (auto& m : logs)
        reported |= m.level == engine::LogLevel::Error && m.text.find("the level is broken") != std::string::npos;
    EXPECT_TRUE(reported);
}

TEST_F(AdEmptyTest, TheDialogButtonsAreWiredOnceHoweverOftenTheDialogsOpen) {
    AdEmpty& front = FrontOnHost();
    // The front survives the scene change, so the reference taken before it remains valid.
    ASSERT_TRUE(world.LoadScene(1));  // the loop dialog opens outside the first scene only
    RunFrames();
    // Opening a dialog repeatedly must not add its listeners again. Five rounds with a listener
    // added at each opening would leave five on a button, and one click would then send five
    // requests.
    for (int i = 0; i < 5; ++i) {
        front.ShowRewardPanel("看视频？", Counted());
        Press("RewardDialog", "Button_No");
        engine::InvokeMethod(front, "ShowLoopDialog", {});
        EXPECT_TRUE(Showing("LoopDialog"));
        Press("LoopDialog", "Button_No");
    }
    for (const char* dialog : {"RewardDialog", "LoopDialog"})
        for (const char* button : {"Button_Yes", "Button_No"})
            EXPECT_EQ(DialogButton(dialog, button).ListenerCount(), 1u) << dialog << "/" << button;

    // The rounds above have already sent calls through No, so just those made from here on are
    // compared. The actions they left pending were replaced, which is why a single run is expected
    // at the end.
    size_t before = host->Calls().size();
    front.ShowRewardPanel("看视频？", Counted());
    Press("RewardDialog", "Button_Yes");
    EXPECT_EQ(CallTexts(*host, before), Texts{"ADShowReward:Reward"}) << "one click, one request";
    RunFrames();
    EXPECT_EQ(runs, 1);
}

TEST_F(AdEmptyTest, TheLoopDialogShowsANativeAdOutsideTheFirstSceneAndItsYesDropsThePendingAction) {
    AdEmpty& front = FrontOnHost("VIVO");
    // The method is called by its name through the class information. In the first scene it has to
    // return without showing a dialog or calling the host.
    engine::InvokeMethod(front, "ShowLoopDialog", {});
    EXPECT_FALSE(Showing("LoopDialog")) << "nothing in the first scene";
    EXPECT_EQ(CallTexts(*host), Texts{});

    ASSERT_TRUE(world.LoadScene(1));
    RunFrames();
    // An action is set by hand to show what Yes in the loop dialog does to it: the dialog puts its
    // own in its place, so the host's good answer leaves `runs` at zero.
    front.onReward = Counted();
    size_t before = host->Calls().size();
    engine::InvokeMethod(front, "ShowLoopDialog", {});
    EXPECT_TRUE(Showing("LoopDialog"));
    EXPECT_EQ(CallTexts(*host, before), Texts{"ADShowNative"}) << "a native advertisement on every platform";
    Press("LoopDialog", "Button_Yes");
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_FALSE(Showing("LoopDialog"));
    // One more than `before` skips the native advertisement that was sent when the dialog opened.
    EXPECT_EQ(CallTexts(*host, before + 1), Texts{"ADShowReward:Reward"});
    RunFrames();
    EXPECT_EQ(runs, 0) << "the loop dialog's reward replaced the pending action";
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(AdEmptyTest, ADialogShownByAHostMessageAsksForTheRewardAtOnce) {
    AdEmpty& front = FrontOnHost();
    // A message carries a text but no action, so the front stores one that does nothing. Unlike a
    // panel opened from code, this one does not wait for Yes. The first frame delivers the message
    // and sends the request, and the second brings the answer.
    host->Send("ShowRewardPanel", "免费领取");
    RunFrames();
    EXPECT_TRUE(Showing("RewardDialog"));
    EXPECT_EQ(front.DialogText()->text, "免费领取");
    EXPECT_EQ(CallTexts(*host), Texts{"ADShowReward:Reward"});
    RunFrames();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(front.onReward) << "its do-nothing action ran";
}

TEST_F(AdEmptyTest, TheSecondFrontDestroysItselfAndTheFirstSurvivesSceneLoads) {
    AdEmpty& first = LoadFront();
    TakeInfoLines();
    ASSERT_TRUE(world.LoadScene(1));  // it brings a front of its own
    Texts lines = TakeInfoLines();
    // The newcomer has to log that it destroys itself, and must not log that it makes itself the
    // instance.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "销毁自身"), lines.end());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "赋值自身instance"), lines.end());
    // Frames are run before the fronts are counted, so that the destruction has taken effect. Each
    // root that carries a front adds 1 to the sum.
    RunFrames();
    EXPECT_EQ(AdEmpty::Instance(), &first);
    int fronts = 0;
    for (size_t i = 0; i < world.RootCount(); ++i) fronts += world.Root(i).GetComponent<AdEmpty>() != nullptr;
    EXPECT_EQ(fronts, 1);
    EXPECT_EQ(first.DialogText()->text, "authored") << "the first front's dialogs stay its own";
}

TEST_F(AdEmptyTest, TheEngineLogGoesOffOnTheFrontsFirstFrameUnlessKept) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "--keep-log" : "default");
        // The log switch is global and the first pass leaves it off, so it is turned on again for
        // each pass.
        engine::Log::SetEnabled(true);
        AdEmpty::ResetClassState();
        NewWorld();
        // The flags are set after the class state is reset and before the scene is loaded, so they
        // are in place when the front starts. The second one keeps the log on.
        AdEmpty::SetCommandLine(false, keep);
        ASSERT_TRUE(world.LoadScene(0));
        EXPECT_TRUE(engine::Log::Enabled()) << "on while the front is created";
        RunFrames();
        EXPECT_EQ(engine::Log::Enabled(), keep);
    }
    logs.clear();
    // The last pass kept the log, so the first banner request is written. The second comes after
    // the switch and leaves no line, which makes one line for two requests.
    AdEmpty::Instance()->ADShowBanner();
    engine::Log::SetEnabled(false);
    AdEmpty::Instance()->ADShowBanner();
    EXPECT_EQ(TakeInfoLines(), Texts{"ADShowBanner"}) << "nothing is written once it is off";
}

TEST_F(AdEmptyTest, TheCommandLineServesAdvertisementsThroughTheHost) {
    AdEmpty::SetCommandLine(true, true);
    ASSERT_TRUE(world.LoadScene(0));
    EXPECT_TRUE(AdEmpty::Instance()->AdTag);
    // The flag is turned off again first, so that the setter has something to change.
    AdEmpty::Instance()->AdTag = false;
    AdEmpty::Instance()->SetAdTagToTrue();
    EXPECT_TRUE(AdEmpty::Instance()->AdTag);
}

TEST_F(AdEmptyTest, ALoadingPanelShowsForTwoSecondsOfRealTime) {
    AdEmpty& front = LoadFront();
    engine::SceneObject* panel = &world.Root(1);
    ASSERT_EQ(panel->Name(), "LoadingPanel");
    // With the time scale at zero, a wait measured in scaled time would never end, so the panel
    // can disappear only by real time.
    Time::SetTimeScale(0.0f);
    front.Input(panel);
    EXPECT_TRUE(panel->ActiveSelf());
    // Nineteen frames have to fall short of the two seconds and twenty-one have to pass them,
    // which fits frames of about a tenth of a second.
    RunFrames(19);
    EXPECT_TRUE(panel->ActiveSelf());
    RunFrames(2);
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(AdEmptyTest, AFrontWithoutItsDialogsStillServesRewardsAndNamesWhatIsMissing) {
    host = &InstallScripted("VIVO");
    host->AnswerCall("ADShowReward", kRewardAnswer);
    AdEmpty& front = LoadFront(2);
    front.AdTag = true;
    EXPECT_EQ(front.RewardDialog(), nullptr);
    EXPECT_EQ(front.DialogText(), nullptr);
    ASSERT_NE(front.m_Canvas(), nullptr);
    EXPECT_EQ(front.m_Canvas()->Name(), "TaggedCanvas") << "found by its tag";

    // There is no dialog to show, so the request goes out at once in spite of the text, and the
    // reward still arrives.
    front.ShowRewardPanel("看视频？", Counted());
    EXPECT_EQ(CallTexts(*host), Texts{"ADShowReward:Reward"});
    // The warning must name both the path that was looked for and the object it was missed on, so
    // that the scene can be corrected from the log alone.
    bool named = false;
    for (auto& m : logs)
        named |= m.level == engine::LogLevel::Warning &&
                 m.text.find("CustomCanvas/Panel/RewardDialog") != std::string::npos &&
                 m.text.find("BareFront") != std::string::npos;
    EXPECT_TRUE(named);
    RunFrames();
    EXPECT_EQ(runs, 1);

    // The handlers are called directly because there are no buttons to press. They must cope with
    // the missing dialogs, and after the frames time has to be running at its normal scale.
    front.Btn_Yes();
    front.Btn_No();
    front.Btn_NoLoop();
    engine::InvokeMethod(front, "ShowLoopDialog", {});
    RunFrames();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

}  // namespace
