// Level play: entering, the capture rules, the pull and its judgement, the camera and the
// dialog lines, driven frame by frame.
#include <algorithm>
#include <cmath>
#include <set>

#include "basic/core/time_manager.h"
#include "engine/host/host_bridge.h"
#include "engine/host/backends/scripted/scripted_host.h"
#include "engine/reflect/add_component.h"
#include "game/ads/ad_empty.h"
#include "game/screens/failure_panel.h"
#include "game/screens/success_panel.h"
#include "level_test_support.h"

namespace {

using namespace level_test;

constexpr float kHalfView = 5.0f * 16.0f / 9.0f;  // orthographic size 5 at 16:9

class LevelPlay : public LevelFixture {
protected:
    // An ad front with a scripted host, to count the interstitials asked of the host.
    engine::ScriptedHost& AdFrontWithHost() {
        auto& host = engine::HostBridge::Install(std::make_unique<engine::ScriptedHost>());
        engine::AddComponent<AdEmpty>(world.CreateObject("AdFront"));
        RunFrames();
        return host;
    }
    static long Interstitials(const engine::ScriptedHost& host) {
        return std::count_if(host.Calls().begin(), host.Calls().end(),
                             [](const engine::HostCall& c) { return c.method == "ADShowChaPing"; });
    }
};

TEST_F(LevelPlay, EnteringPublishesPauseTrueFalseTrueAndTheCountersAtZero) {
    Level& level = Enter(1);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(counts, (std::vector<std::string>{"LevelMistakeCount 0/2", "LevelCorrectCount 0/1"}));
    EXPECT_EQ(times, (std::vector<float>{0.0f}));
    EXPECT_EQ(level.GetLevelState(), LevelState::ACTING);
    EXPECT_TRUE(Flow().PauseInGame());

    // Behind the task screen nothing runs: the clock stays at 0.
    Seconds(1.0);
    EXPECT_EQ(level.TimeCur(), 0.0f);
    Play();
    RunFrames();
    EXPECT_NEAR(level.TimeCur(), 1.0f / 60.0f, 1e-6f);
}

TEST_F(LevelPlay, OddTargetPointsPairInOrderAndTheLastIsNeverUsed) {
    Level& level = Enter(1);
    // Points 0..4 of the template; three girls get (0,1), (2,3), (0,1) in list order.
    const engine::Vec3 p0{-4, -1, 0}, p1{4, -1, 0}, p2{-4, -2, 0}, p3{4, -2, 0};
    const std::vector<std::pair<engine::Vec3, engine::Vec3>> expected{{p0, p1}, {p2, p3}, {p0, p1}};
    ASSERT_EQ(level.Girls().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const Girl& g = *level.Girls()[i];
        ASSERT_EQ(g.TargetPositions().size(), 2u);
        EXPECT_EQ(g.TargetPositions()[0], expected[i].first) << "girl " << i;
        EXPECT_EQ(g.TargetPositions()[1], expected[i].second) << "girl " << i;
        EXPECT_EQ(g.Owner().GetComponent<engine::SpriteRenderer>()->sortingOrder, i == 1 ? 12 : 10) << "girl " << i;
        EXPECT_TRUE(g.Owner().ActiveSelf());
    }
    // The patrol keeps every girl on her own path.
    Play();
    Seconds(10.0);
    for (auto& g : level.Girls()) {
        engine::Vec3 at = g->GetTransform().Position();
        EXPECT_LE(std::fabs(at.x), 4.0f + 1e-4f);
        EXPECT_EQ(at.y, g->TargetPositions()[0].y);
    }
}

// Who is caught at the centre cabinet (x = 0): girls 0 and 1 of the shuffled list placed by the
// case, the rest far away.
struct ReachCase {
    const char* name;
    float x0, y0, x1, y1;
    int caught;  // index in the list, -1 for none
};

TEST_F(LevelPlay, TheHighestGirlStrictlyWithinReachIsCaught) {
    const ReachCase cases[] = {
        {"exactly 2 units away is out of reach", 2.0f, -1.0f, -2.0f, -1.0f, -1},
        {"just inside reach", 1.999f, -1.0f, 300.0f, -1.0f, 0},
        {"higher of two in reach, later in the list", 1.0f, -2.0f, -1.5f, -1.0f, 1},
        {"higher of two in reach, earlier in the list", -1.5f, -1.0f, 1.0f, -2.0f, 0},
        {"equal heights: the earlier in the list", 1.5f, -1.0f, 0.5f, -1.0f, 0},
    };
    for (const ReachCase& c : cases) {
        SCOPED_TRACE(c.name);
        Level& level = Enter(1);
        GoToBox(level, 1);
        ASSERT_EQ(level.IndexOfBoxCur(), 1);
        SendGirlsAway(level);
        Girl* g0 = level.Girls()[0].Get();
        Girl* g1 = level.Girls()[1].Get();
        Place(g0, c.x0, c.y0);
        Place(g1, c.x1, c.y1);
        level.CaptureGirl();
        EXPECT_EQ(g0->IsCaptured(), c.caught == 0);
        EXPECT_EQ(g1->IsCaptured(), c.caught == 1);
        EXPECT_FALSE(level.Girls()[2]->IsCaptured());
        // The cabinet opens whether or not a girl was caught.
        Box* box = level.Boxes()[1].Get();
        EXPECT_FALSE(box->CanOpon());
        ASSERT_NE(box->OpenBox(), nullptr);
        EXPECT_TRUE(box->OpenBox()->Owner().ActiveSelf());
    }
}

// The level walks its girls through plain pointers, taken again after the world frees anything:
// a girl destroyed from outside is not walked once freed, nor is a girl that is not the level's
// and takes her memory (the object pool hands the slot freed last to the next girl).
TEST_F(LevelPlay, AGirlFreedDuringPlayIsNotWalkedNorIsAStrangerInHerPlace) {
    Level& level = Enter(1);
    Play();
    RunFrames();
    Girl* gone = level.Girls()[0].Get();
    Girl* walker = level.Girls()[1].Get();
    world.Destroy(gone->Owner());
    RunFrames();

    Girl& stranger = engine::AddComponent<Girl>(world.CreateObject("Stranger"));
    stranger.Init({{-4.0f, -1.0f, 0.0f}, {4.0f, -1.0f, 0.0f}}, 0);
    const engine::Vec3 strangerAt = stranger.GetTransform().Position();
    const engine::Vec3 walkerAt = walker->GetTransform().Position();
    RunFrames(5);
    EXPECT_EQ(stranger.GetTransform().Position(), strangerAt) << "only the level's own girls walk";
    EXPECT_NE(walker->GetTransform().Position(), walkerAt) << "the level's other girls walk on";
    EXPECT_FALSE(level.Girls()[0]);
}

TEST_F(LevelPlay, AnOpenCabinetIgnoresCapturesUntilItsVisualClosesIt) {
    Level& level = Enter(1);
    GoToBox(level, 1);
    SendGirlsAway(level);
    Box* box = level.Boxes()[1].Get();
    level.CaptureGirl();
    OpenBox* visual = box->OpenBox();
    ASSERT_NE(visual, nullptr);

    Girl* girl = level.Girls()[0].Get();
    Place(girl, 0.5f, -1.0f);
    level.CaptureGirl();
    EXPECT_FALSE(girl->IsCaptured()) << "an open cabinet catches nobody";

    visual->CloseBox();
    EXPECT_TRUE(box->CanOpon());
    EXPECT_FALSE(visual->Owner().ActiveSelf());
    level.CaptureGirl();
    EXPECT_TRUE(girl->IsCaptured());
    EXPECT_EQ(box->OpenBox(), visual) << "the visual is made once per cabinet";
}

TEST_F(LevelPlay, TheArrivingGirlIsJudgedByTypeAndEndsTheLevel) {
    Level& level = Enter(1);  // needs one ONE, two mistakes fail
    Play();
    Girl* wrong = CaptureAtCentre(level, GirlType::TWO, 1.0f);
    Seconds(0.5);  // 1.1 units at 5 per second
    EXPECT_EQ(counts.back(), "LevelMistakeCount 1/2");
    EXPECT_EQ(level.GetLevelState(), LevelState::ACTING);
    EXPECT_TRUE(wrong->IsCaptured()) << "a judged girl waits for her animation to revive her";

    wrong->Revive();
    EXPECT_FALSE(wrong->IsCaptured());
    level.Boxes()[1]->OpenBox()->CloseBox();
    SendGirlsAway(level);
    Place(GirlOfType(level, GirlType::ONE), -1.0f, -1.0f);
    level.CaptureGirl();
    Seconds(0.5);
    EXPECT_EQ(counts.back(), "LevelCorrectCount 1/1");
    EXPECT_EQ(level.GetLevelState(), LevelState::SUCCESS);
    EXPECT_EQ(ResultScreens(), 1);
    EXPECT_TRUE(Flow().PauseInGame());
}

TEST_F(LevelPlay, TheFlagStopsThePlayButNotThePullNorTheTimers) {
    Level& level = Enter(1);
    Play();
    Seconds(7.0);
    RunFrames();  // a dialog line is now scheduled, shown 2 to 5 s later
    auto& timers = GameManager::Instance().GetManager<QORVA::Basic::TimeManager>();
    ASSERT_EQ(timers.Count(), 1u);

    Girl* girl = CaptureAtCentre(level, GirlType::ONE, 1.5f);
    Flow().ShowPausePanel(true);
    const float stoppedAt = level.TimeCur();
    const engine::Vec3 other = level.Girls()[girl == level.Girls()[0].Get() ? 1 : 0]->GetTransform().Position();

    counts.clear();
    Seconds(5.5);
    EXPECT_EQ(level.TimeCur(), stoppedAt);
    EXPECT_EQ(level.Girls()[girl == level.Girls()[0].Get() ? 1 : 0]->GetTransform().Position(), other);
    EXPECT_EQ(counts, (std::vector<std::string>{"LevelCorrectCount 1/1"})) << "judged during the pause";
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0] == "line A" || dialogs[0] == "line B") << dialogs[0];
}

TEST_F(LevelPlay, TheFirstDialogLineShowsBetweenNineAndTwelveSecondsOfPlay) {
    Enter(1);
    Play();
    Seconds(8.95);
    EXPECT_TRUE(dialogs.empty());
    Seconds(3.1);
    EXPECT_EQ(dialogs.size(), 1u);
}

TEST_F(LevelPlay, ALinePendingWhenTheLevelIsLeftNeverArrives) {
    auto& timers = GameManager::Instance().GetManager<QORVA::Basic::TimeManager>();
    Enter(1);
    Play();
    Seconds(7.0);
    RunFrames();
    ASSERT_EQ(timers.Count(), 1u) << "a line is pending";

    Flow().RestartGame();  // the same level afresh: its new instance schedules its own lines
    EXPECT_EQ(timers.Count(), 0u);
    Play();
    Seconds(6.0);
    EXPECT_TRUE(dialogs.empty()) << "the left level's line showed: " << dialogs.front();
    Seconds(6.0);  // 12 s of play in the new instance
    EXPECT_EQ(dialogs.size(), 1u);
}

TEST_F(LevelPlay, ALevelWithoutDialogLinesSchedulesNothing) {
    Enter(2);
    Play();
    auto& timers = GameManager::Instance().GetManager<QORVA::Basic::TimeManager>();
    Seconds(7.0);
    RunFrames();
    EXPECT_EQ(timers.Count(), 0u);
    Seconds(14.0);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(LevelPlay, TimeExactlyAtTheLimitFails) {
    Level& level = Enter(1);
    Play();
    // One step short of the limit: the next frame's step lands on it exactly.
    level.SetTimeCur(20.0f - engine::Time::DeltaTime());
    RunFrames();
    ASSERT_EQ(level.TimeCur(), 20.0f);
    EXPECT_EQ(level.GetLevelState(), LevelState::FAILURE);
    EXPECT_EQ(ResultScreens(), 1);
}

TEST_F(LevelPlay, TimeRunningOutDuringThePullOfTheLastGirlEndsTheLevelTwice) {
    // The real result screens, so that the one left on top can be read.
    UseRealScreens();
    auto& ui = GameManager::Instance().GetManager<QORVA::Basic::UIManager>();
    auto& host = AdFrontWithHost();
    auto interstitials = [&] { return Interstitials(host); };

    Level& level = Enter(1);
    Flow().ShowTaskPanel(false);
    ASSERT_FALSE(Flow().PauseInGame());
    level.SetTimeCur(19.9f);
    CaptureAtCentre(level, GirlType::ONE, 1.9f);  // about 0.4 s to the cabinet

    Seconds(0.2);
    EXPECT_EQ(level.GetLevelState(), LevelState::FAILURE);
    EXPECT_EQ(interstitials(), 1);
    EXPECT_NE(ui.GetTopUIPanel<FailurePanel>(), nullptr);

    Seconds(0.5);
    EXPECT_EQ(counts.back(), "LevelCorrectCount 1/1") << "the late arrival is still judged";
    EXPECT_EQ(level.GetLevelState(), LevelState::SUCCESS);
    EXPECT_EQ(interstitials(), 2);
    EXPECT_NE(ui.GetTopUIPanel<SuccessPanel>(), nullptr);
    EXPECT_EQ(ui.StackDepth(), 1u);
}

// Girls in flight when the level ends: the first girl is pulled in from 0.5 units at the centre
// cabinet, the second from 1.9 units at the right cabinet, so the first arrives first.
enum class Pull { None, Correct, Wrong };

struct InFlightCase {
    const char* name;
    Pull first, second;
    int mistakesBefore;
    float timeLeft;  // seconds of play left at the captures
    LevelState end;
    long interstitials;  // one per announced outcome
    bool successOnTop;
};

TEST_F(LevelPlay, AnOutcomeIsAnnouncedOnceAndOnlyAFailureTurnsIntoASuccess) {
    UseRealScreens();
    auto& ui = GameManager::Instance().GetManager<QORVA::Basic::UIManager>();
    auto& host = AdFrontWithHost();

    // Level 1 needs one ONE and fails at two mistakes.
    const InFlightCase cases[] = {
        {"two in flight at success: the second is also right", Pull::Correct, Pull::Correct, 0, 10.0f,
         LevelState::SUCCESS, 1, true},
        {"two in flight at success: the second reaches the mistake limit", Pull::Correct, Pull::Wrong, 1, 10.0f,
         LevelState::SUCCESS, 1, true},
        {"one in flight at time up: right, the failure becomes a success", Pull::None, Pull::Correct, 0, 0.1f,
         LevelState::SUCCESS, 2, true},
        {"one in flight at time up: wrong, reaching the mistake limit", Pull::None, Pull::Wrong, 1, 0.1f,
         LevelState::FAILURE, 1, false},
        {"two in flight at the mistake limit: the second completes the count", Pull::Wrong, Pull::Correct, 1, 10.0f,
         LevelState::SUCCESS, 2, true},
    };
    for (const InFlightCase& c : cases) {
        SCOPED_TRACE(c.name);
        const long before = Interstitials(host);
        Level& level = Enter(1);
        Flow().ShowTaskPanel(false);
        level.SetTimeCur(20.0f - c.timeLeft);
        level.SetMistakeCur(c.mistakesBefore);
        SendGirlsAway(level);
        auto pull = [&](Pull kind, Girl* girl, int box, float dx) {
            if (kind == Pull::None) return;
            girl->GirlType = kind == Pull::Correct ? GirlType::ONE : GirlType::TWO;
            GoToBox(level, box);
            Place(girl, level.Boxes()[size_t(box)]->GetTransform().Position().x + dx, -1.0f);
            level.CaptureGirl();
            ASSERT_TRUE(girl->IsCaptured());
        };
        pull(c.first, level.Girls()[0].Get(), 1, 0.5f);
        pull(c.second, level.Girls()[1].Get(), 2, 1.9f);

        Seconds(1.0);  // both have arrived
        EXPECT_EQ(level.GetLevelState(), c.end);
        EXPECT_EQ(Interstitials(host) - before, c.interstitials);
        EXPECT_EQ(ui.GetTopUIPanel<SuccessPanel>() != nullptr, c.successOnTop);
        EXPECT_EQ(ui.GetTopUIPanel<FailurePanel>() != nullptr, !c.successOnTop);
        EXPECT_EQ(ui.StackDepth(), 1u);
    }
}

TEST_F(LevelPlay, ReviveBeforeArrivalDropsTheCapture) {
    Level& level = Enter(1);
    Play();
    Girl* girl = CaptureAtCentre(level, GirlType::ONE, 1.9f);
    RunFrames(2);
    girl->Revive();
    const std::vector<engine::Vec3>& own = girl->TargetPositions();
    engine::Vec3 at = girl->GetTransform().Position();
    EXPECT_TRUE(at == own[0] || at == own[1]) << "revived at one of her own points";

    counts.clear();
    Seconds(2.0);
    EXPECT_TRUE(counts.empty()) << counts.front();
    EXPECT_EQ(level.CorrectCur(), 0);
    EXPECT_EQ(level.GetLevelState(), LevelState::ACTING);
}

TEST_F(LevelPlay, WithoutGirlTemplatesTheLevelEndsOnlyByTime) {
    engine::ResourceStore::Instance().SetRoots({Common()});
    Level& level = Enter(1);
    EXPECT_TRUE(level.Girls().empty());
    Play();
    level.CaptureGirl();
    EXPECT_FALSE(level.Boxes()[size_t(level.IndexOfBoxCur())]->CanOpon()) << "the cabinet still opens";
    Seconds(19.9);
    EXPECT_EQ(level.GetLevelState(), LevelState::ACTING);
    Seconds(0.2);
    EXPECT_EQ(level.GetLevelState(), LevelState::FAILURE);
}

// Where the camera aims for each cabinet: (level, cabinet index, expected x).
struct AimCase {
    int level;
    int box;
    float aim;
};

TEST_F(LevelPlay, TheCameraAimStaysWithinTheBackground) {
    const float wideLimit = 20.0f - kHalfView;   // background 40 wide
    const float narrowLimit = 2.0f - kHalfView;  // background 4 wide: the limits cross
    const AimCase cases[] = {
        {1, 0, -wideLimit},    // far-left cabinet: stops at the left limit
        {1, 1, 0.0f},          // centred
        {1, 2, wideLimit},     // far-right cabinet
        {2, 1, narrowLimit},   // x 0: the right limit, tested last, decides
        {2, 0, -narrowLimit},  // x -10: only below the left limit
        {5, 0, 30.0f},         // no background: not limited
    };
    for (const AimCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " cabinet " + std::to_string(c.box));
        Level& level = Enter(c.level);
        GoToBox(level, c.box);
        EXPECT_NEAR(level.TargetCameraPos().x, c.aim, 1e-4f);
        EXPECT_EQ(level.TargetCameraPos().y, 0.0f);
        EXPECT_EQ(level.TargetCameraPos().z, -10.0f);
    }
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Background"), std::string::npos) << problems[0];
}

TEST_F(LevelPlay, TheCameraLimitsFollowAScreenThatTurnsToPortrait) {
    Level& level = Enter(1);
    GoToBox(level, 2);
    Play();
    RunFrames();
    EXPECT_NEAR(level.TargetCameraPos().x, 20.0f - kHalfView, 1e-4f);
    engine::Screen::ReportSize(1080, 1920);  // half a view of size 5 is 5 x 9/16 wide
    RunFrames();
    EXPECT_NEAR(level.TargetCameraPos().x, 20.0f - 5.0f * 1080.0f / 1920.0f, 1e-4f)
        << "the far-right cabinet's aim moves out to the narrower view's limit";
    engine::Screen::ReportSize(1920, 1080);
    RunFrames();
    EXPECT_NEAR(level.TargetCameraPos().x, 20.0f - kHalfView, 1e-4f);
}

TEST_F(LevelPlay, TheCameraGlidesAtThirtyUnitsASecond) {
    Level& level = Enter(1);
    GoToBox(level, 2);
    Play();
    engine::Transform& camera = level._camera->GetTransform();
    const float start = camera.Position().x;
    Seconds(0.1);
    EXPECT_NEAR(camera.Position().x - start, 3.0f, 1e-3f);
    Seconds(1.0);
    EXPECT_NEAR(camera.Position().x, level.TargetCameraPos().x, 1e-5f);
}

TEST_F(LevelPlay, ChangeBoxStopsAtBothEndsAndShowsOnlyTheCurrentCabinet) {
    Level& level = Enter(1);
    GoToBox(level, 0);
    level.ChangeBox(true);
    EXPECT_EQ(level.IndexOfBoxCur(), 0);
    for (int i = 0; i < 5; ++i) level.ChangeBox(false);
    EXPECT_EQ(level.IndexOfBoxCur(), 2);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(level.Boxes()[i]->isShowing, i == 2);
        EXPECT_EQ(level.Boxes()[i]->Owner().GetComponent<engine::SpriteRenderer>()->Enabled(), i == 2);
    }
}

}  // namespace
