// The game flow around a level: refusing levels that cannot be played, the commands without a
// level, and objects destroyed while a pull or a timer is still pending.
#include "basic/core/time_manager.h"
#include "basic/core/update_manager.h"
#include "engine/render/screen_reveal.h"
#include "game/screens/start_panel.h"
#include "level_test_support.h"

namespace {

using namespace level_test;

class LevelFlow : public LevelFixture {};

struct RefusalCase {
    int number;
    const char* mentions;
};

TEST_F(LevelFlow, UnplayableLevelsAreRefusedOnEnteringWithoutATrace) {
    const RefusalCase cases[] = {
        {3, "no cabinet"},
        {4, "at least two target points"},
        {9, "获取Level失败! number=9"},
        {10, "the needed count (NeedGirlCount) must be 1 or more, is 0"},
        {11, "the mistake limit (MistakeLimit) must be 1 or more, is -1"},
        {12, "the time limit must be positive"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.number));
        Enter(1);  // a level in play is left first
        counts.clear();
        try {
            Flow().EnterLevelByNumber(c.number);
            ADD_FAILURE() << "entered";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
        EXPECT_EQ(Flow().CurLevel(), nullptr);
        EXPECT_TRUE(Flow().PauseInGame());
        // Only the left level's reset is published: the refused one never started.
        EXPECT_EQ(counts, (std::vector<std::string>{"LevelMistakeCount 0/2", "LevelCorrectCount 0/1"}));
        RunFrames();
        EXPECT_EQ(world.FindComponent<Level>(), nullptr) << "nothing of the refused level is left";
        EXPECT_EQ(world.FindComponent<Girl>(), nullptr);
    }
    // The game goes on.
    EXPECT_EQ(Enter(1).GetLevelState(), LevelState::ACTING);
}

// Entering a level changes every pixel: the render system is asked to show it over a few frames;
// a level that cannot be entered asks nothing.
TEST_F(LevelFlow, EnteringALevelAsksForItsScreenToBeRevealed) {
    auto& reveal = world.System<engine::ScreenReveal>();
    Enter(1);
    EXPECT_TRUE(reveal.Take());
    EXPECT_FALSE(reveal.Take()) << "asked once";
    Flow().RestartGame();
    EXPECT_TRUE(reveal.Take());
    EXPECT_THROW(Flow().EnterLevelByNumber(3), std::exception);
    EXPECT_FALSE(reveal.Take());
}

// Level 2 of the test levels cut off in the middle: it hides the good one.
class BrokenLevelFlow : public LevelFixture {
protected:
    BrokenLevelFlow() { roots.insert(roots.begin(), CC_TEST_DATA_DIR "/resources/truncated-level"); }
};

TEST_F(BrokenLevelFlow, ABrokenTemplateIsNamedOnceAndTheOthersStayPlayable) {
    const std::vector<std::string> loadErrors = problems;
    ASSERT_EQ(loadErrors.size(), 1u);
    EXPECT_NE(loadErrors[0].find("level template 'Levels/Level_2' cannot be loaded"), std::string::npos)
        << loadErrors[0];
    EXPECT_TRUE(Flow().ExistLevelNumber(1));
    EXPECT_FALSE(Flow().ExistLevelNumber(2));
    EXPECT_TRUE(Flow().ExistLevelNumber(3));

    // With the engine log off, as the advertising front leaves it, the error still reaches
    // stderr once, and the player is back on the start screen.
    UseRealScreens();
    Enter(1);
    engine::Log::SetEnabled(false);
    ::testing::internal::CaptureStderr();
    EXPECT_THROW(Flow().EnterLevelByNumber(2), std::exception);
    const std::string err = ::testing::internal::GetCapturedStderr();
    engine::Log::SetEnabled(true);
    EXPECT_EQ(err, "cabinet-catch: error: level 2 cannot be played: 获取Level失败! number=2\n");
    auto& ui = GameManager::Instance().GetManager<QORVA::Basic::UIManager>();
    EXPECT_NE(ui.GetTopUIPanel<StartPanel>(), nullptr);
    EXPECT_EQ(ui.StackDepth(), 1u);
    EXPECT_EQ(Flow().CurLevel(), nullptr);
    EXPECT_EQ(Enter(1).GetLevelState(), LevelState::ACTING) << "the game goes on";
}

TEST_F(LevelFlow, CommandsWithoutACurrentLevelDoNothing) {
    pauses.clear();
    Flow().NextToLevel();
    Flow().RestartGame();
    Flow().Btn_Left();
    Flow().Btn_Right();
    Flow().Btn_Capture();
    RunFrames();
    EXPECT_EQ(Flow().CurLevel(), nullptr);
    EXPECT_TRUE(pauses.empty());
    EXPECT_TRUE(counts.empty());
}

TEST_F(LevelFlow, CommandsWaitWhileTheFlagIsSet) {
    Level& level = Enter(1);
    GoToBox(level, 1);
    Flow().Btn_Right();
    Flow().Btn_Capture();
    EXPECT_EQ(level.IndexOfBoxCur(), 1);
    EXPECT_TRUE(level.Boxes()[1]->CanOpon());
    Play();
    Flow().Btn_Right();
    Flow().Btn_Capture();
    EXPECT_EQ(level.IndexOfBoxCur(), 2);
    EXPECT_FALSE(level.Boxes()[2]->CanOpon());
}

TEST_F(LevelFlow, NextLevelAfterTheLastReturnsToTheStartAndRestartStartsAfresh) {
    Level& level = Enter(5);
    level.LevelData.SuccessCondition.MistakeLimit += 3;  // as the rewarded refill does
    Flow().RestartGame();
    Level* again = Flow().CurLevel();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, &level);
    EXPECT_EQ(again->LevelData.SuccessCondition.MistakeLimit, 2) << "the template's limit";

    Flow().NextToLevel();  // no level 6
    EXPECT_EQ(Flow().CurLevel(), nullptr);
    EXPECT_TRUE(Flow().PauseInGame());
    RunFrames();
    EXPECT_EQ(world.FindComponent<Level>(), nullptr);
}

// What goes while a girl is being pulled in and a dialog line is pending.
enum class Gone { Girl, Cabinet, LevelObject, LevelLeft };

TEST_F(LevelFlow, DestroyingWhatAPullOrTimerWaitsForEndsThemQuietly) {
    for (Gone gone : {Gone::Girl, Gone::Cabinet, Gone::LevelObject, Gone::LevelLeft}) {
        SCOPED_TRACE(int(gone));
        Level& level = Enter(1);
        Play();
        Seconds(7.0);
        RunFrames();  // a dialog line pending
        Girl* girl = CaptureAtCentre(level, GirlType::ONE, 1.9f);
        RunFrames(2);

        auto& updates = GameManager::Instance().GetManager<QORVA::Basic::UpdateManager>();
        counts.clear();
        dialogs.clear();
        switch (gone) {
            case Gone::Girl: world.Destroy(girl->Owner()); break;
            case Gone::Cabinet: world.Destroy(level.Boxes()[1]->Owner()); break;
            case Gone::LevelObject: world.Destroy(level.Owner()); break;
            case Gone::LevelLeft: Flow().BackToStart(); break;
        }
        Seconds(6.0);
        // No judgement; leaving publishes only the left level's reset.
        const std::vector<std::string> expected =
            gone == Gone::LevelLeft ? std::vector<std::string>{"LevelMistakeCount 0/2", "LevelCorrectCount 0/1"}
                                    : std::vector<std::string>{};
        EXPECT_EQ(counts, expected);
        // A line belongs to its level: leaving the level, or destroying its object, drops it.
        const bool levelGone = gone == Gone::LevelLeft || gone == Gone::LevelObject;
        EXPECT_EQ(dialogs.size(), levelGone ? 0u : 1u);
        EXPECT_EQ(updates.Count(), 0u) << "the pull ended";

        // The survivors go on without the missing part.
        if (Level* still = Flow().CurLevel()) {
            still->ChangeBox(true);
            still->ChangeBox(false);
            still->CaptureGirl();
            Seconds(1.0);
        }
    }
}

}  // namespace
