// The result screens tell what happened; after the last level the success screen is the
// all-clear screen with the run's summary and the way home.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/screens/panel_support.h"
#include "game/screens/success_panel.h"
#include "tests/game/screens/screens_fixture.h"

namespace screens_test {
namespace {

using QORVA::Basic::UIManager;

// Plays levels in the running game and compares the text on the result panels with exact strings.
// Catches go straight to the current level, which ends at once when its goal or mistake limit is
// reached; only the time limit needs a frame to take effect. Attempts add up in one run tally
// until the start screen opens, so the order of catches, restarts and level entries decides the
// expected sums. Time formatting is also checked on its own.
class ResultScreensTest : public ScreensTest {
protected:
    std::string TopPanel() { return GameManager::Instance().GetManager<UIManager>().GetTopUIPanel()->_uiPrefabPath; }
    // The girl is looked up afresh for each catch, and GirlOf throws when the level has none of
    // that kind.
    void Catch(bool wanted, int count) {
        for (int i = 0; i < count; ++i) CurLevel().CheckGirl(GirlOf(wanted));
    }
    // Counts up from 1 and stops at the first missing number, so level 1 is taken to exist and a
    // gap would hide the levels behind it.
    int LastLevel() {
        int n = 1;
        while (Levels().ExistLevelNumber(n + 1)) ++n;
        return n;
    }
    void Play(int number) {
        Levels().EnterLevelByNumber(number);
        Levels().ShowTaskPanel(false);
        RunFrames();
    }
    RunTally& Tally() { return *SuccessPanel::RunTallyOfGame(); }
};

TEST_F(ResultScreensTest, EachResultScreenTellsWhatHappened) {
    RunFrames(20);  // 2.1 s of play
    Catch(false, 1);
    Catch(true, 2);
    ASSERT_EQ(TopPanel(), GLOABAL_BUSINESS::PANEL_SUCCESS);
    // Each count stands beside its limit: 2 of 2 needed, 1 of 3 allowed. The 2.1 s are rounded to
    // 2.
    EXPECT_EQ(TextOf(GLOABAL_BUSINESS::PANEL_SUCCESS, "Text-Stats"), "抓到 2/2\n抓错 1/3\n用时 2秒");
    EXPECT_EQ(TextOf(GLOABAL_BUSINESS::PANEL_SUCCESS, "Image-Window/Text-Title"), "过关啦！");
    EXPECT_EQ(TextOf(GLOABAL_BUSINESS::PANEL_SUCCESS, "Button-NextLevel/Text"), "下一关");

    Levels().RestartGame();
    Levels().ShowTaskPanel(false);
    RunFrames();
    // The third mistake reaches the limit of 3. The restart cleared the earlier counts and time,
    // so the panel starts from 0 again.
    Catch(false, 3);
    ASSERT_EQ(TopPanel(), GLOABAL_BUSINESS::PANEL_FAILURE);
    EXPECT_EQ(TextOf(GLOABAL_BUSINESS::PANEL_FAILURE, "Text-Stats"), "抓到 0/2\n抓错 3/3\n用时 0秒");

    // A failure by time shows the whole limit as the time used.
    Levels().RestartGame();
    Levels().ShowTaskPanel(false);
    // The limit is 90 s: the clock is put at 89.95, and the next frame of 0.1 s carries it past
    // the end.
    CurLevel().SetTimeCur(CurLevel().LevelData.SuccessCondition.TimeLimit - 0.05f);
    RunFrames();
    ASSERT_EQ(TopPanel(), GLOABAL_BUSINESS::PANEL_FAILURE);
    EXPECT_EQ(TextOf(GLOABAL_BUSINESS::PANEL_FAILURE, "Text-Stats"), "抓到 0/2\n抓错 0/3\n用时 1分30秒");
}

TEST_F(ResultScreensTest, TheLastLevelEndsOnTheAllClearScreenThatLeadsHome) {
    Catch(true, 2);  // level 1 won
    const int last = LastLevel();
    // With a single level the opening win would already end the game, and the two cleared levels
    // expected below could not be reached.
    ASSERT_GT(last, 1);
    Play(last);
    // Held by value, because the goal is still needed after the restart.
    const SuccessCondition goal = CurLevel().LevelData.SuccessCondition;
    Catch(false, goal.MistakeLimit);  // lost once
    ASSERT_EQ(TopPanel(), GLOABAL_BUSINESS::PANEL_FAILURE);
    Levels().RestartGame();
    Levels().ShowTaskPanel(false);
    RunFrames();
    Catch(true, goal.NeedGirlCount);
    ASSERT_EQ(TopPanel(), GLOABAL_BUSINESS::PANEL_SUCCESS);

    EXPECT_EQ(TextOf(GLOABAL_BUSINESS::PANEL_SUCCESS, "Image-Window/Text-Title"), "全部通关！");
    EXPECT_EQ(TextOf(GLOABAL_BUSINESS::PANEL_SUCCESS, "Button-NextLevel/Text"), "回到主页");
    const std::string summary = TextOf(GLOABAL_BUSINESS::PANEL_SUCCESS, "Text-Stats");
    // Both attempts at the last level count: its mistakes come from the lost one, its catches from
    // the won one, on top of the 2 catches in level 1. Levels that Play jumped over are not
    // counted as cleared. The comparison stops before the time value, which depends on the frames
    // run.
    const std::string expected = "通过 2 关\n抓到 " + std::to_string(2 + goal.NeedGirlCount) + " 个\n抓错 " +
                                 std::to_string(goal.MistakeLimit) + " 次\n用时 ";
    EXPECT_EQ(summary.substr(0, expected.size()), expected) << summary;

    EXPECT_TRUE(Object(GLOABAL_BUSINESS::PANEL_SUCCESS, "Button-NextLevel").GetComponent<engine::Button>()->Click());
    EXPECT_EQ(TopPanel(), GLOABAL_BUSINESS::PANEL_START);
    EXPECT_EQ(Levels().CurLevel(), nullptr);
    EXPECT_EQ(Tally().LevelsCleared(), 0) << "the start screen begins a new run";

    // The next success screen of an ordinary level is itself again.
    Play(1);
    Catch(true, 2);
    // The all-clear screen uses the same panel and text objects, so its title and button label
    // must be set back here.
    EXPECT_EQ(TextOf(GLOABAL_BUSINESS::PANEL_SUCCESS, "Image-Window/Text-Title"), "过关啦！");
    EXPECT_EQ(TextOf(GLOABAL_BUSINESS::PANEL_SUCCESS, "Button-NextLevel/Text"), "下一关");
}

TEST_F(ResultScreensTest, ALevelThatEndsAgainIsStillOneAttemptOfTheRun) {
    Catch(true, 2);
    // A girl judged after the end is counted by the level, but a won level is not announced
    // again: the run keeps the attempt as it was won.
    Catch(true, 1);
    EXPECT_EQ(CurLevel().CorrectCur(), 3);
    EXPECT_EQ(Tally().Catches(), 2);
    EXPECT_EQ(Tally().LevelsCleared(), 1);
    Levels().RestartGame();
    Levels().ShowTaskPanel(false);
    // Losing the replay adds its 3 mistakes to the run but takes back neither the 2 catches nor
    // the cleared level of the first attempt.
    Catch(false, 3);
    EXPECT_EQ(Tally().Catches(), 2);
    EXPECT_EQ(Tally().Mistakes(), 3);
    EXPECT_EQ(Tally().LevelsCleared(), 1);
}

TEST(DurationTest, WholeSecondsAndMinutes) {
    // Rounding comes before the split into minutes, so 59.6 becomes 60 and reads as 1 minute 00.
    // Seconds get two digits only after a minute part, hours are not split off, and negative or
    // non-finite input reads as 0.
    const std::pair<float, const char*> cases[] = {{0.0f, "0秒"},
                                                   {0.4f, "0秒"},
                                                   {0.6f, "1秒"},
                                                   {59.4f, "59秒"},
                                                   {59.6f, "1分00秒"},
                                                   {65.0f, "1分05秒"},
                                                   {3600.0f, "60分00秒"},
                                                   {-3.0f, "0秒"},
                                                   {std::numeric_limits<float>::quiet_NaN(), "0秒"},
                                                   {std::numeric_limits<float>::infinity(), "0秒"}};
    for (auto [seconds, text] : cases) EXPECT_EQ(screens::Duration(seconds), text) << seconds;
}

}  // namespace
}  // namespace screens_test
