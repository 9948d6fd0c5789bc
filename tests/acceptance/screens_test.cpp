// What the screens show, read from the "ui" events of the trace: the speech bubble, the counts
// and results, the all-clear screen, the pause key and the input hints.
#include <gmock/gmock.h>

#include "tests/acceptance/game_run.h"

namespace acceptance {
namespace {

using ::testing::ElementsAre;

// The "ui" events about one object, in order.
std::vector<Event> UiOf(const GameRun& run, const std::string& object) {
    std::vector<Event> out;
    // The empty default lets an event without an "object" key fall through the comparison instead
    // of throwing.
    for (const auto& e : run.Of("ui"))
        if (e.value("object", "") == object) out.push_back(e);
    return out;
}

// The texts a panel's object was given, in order.
std::vector<std::string> TextsOf(const GameRun& run, const std::string& panel, const std::string& object) {
    std::vector<std::string> out;
    for (const auto& e : UiOf(run, object))
        if (e.value("panel", "") == panel && e.contains("text")) out.push_back(e["text"]);
    return out;
}

std::vector<std::string> Args(const std::string& root) {
    // The fixed seed keeps the scripted waits matched to the same game on each run.
    return {"--seed", "3", "--resources", Resources(root).string(), "--resources", Resources("arena").string()};
}

// The two one-capture levels of the "win" root, level 2 the last; `first` runs in level 1's play.
std::string WinBoth(const std::string& first = "") {
    // A level opens under its task screen, so this click has to come first: a capture pressed
    // before it would not reach the level.
    const std::string play = "click Button-SuccessCondition\nwait 0.3\n";
    const std::string win = "click Button-Capture\nwait 1.5\nclick Button-NextLevel\nwait 0.5\n";
    // `first` goes after level 1's task screen has closed and before its capture, so a wait given
    // there is time in play. Level 2 gets no such addition.
    return "wait 0.5\nclick Button-StartGame\nwait 0.3\n" + play + first + win + play + win + "quit\n";
}

TEST(PlayerScreensTest, TheSpeechBubbleIsHiddenUntilTheFirstLineAndOnEveryNewLevel) {
    // The first line comes at the latest 7 + 5 = 12 s into play, so waiting 12.5 s guarantees it
    // before the capture ends the level.
    GameRun run = RunGame("bubble", WinBoth("wait 12.5\n"), Args("win"));
    ASSERT_THAT(run.LevelStory(), ElementsAre("enter 1", "SUCCESS 1", "exit 1", "enter 2", "SUCCESS 2", "exit 2"));
    auto bubble = UiOf(run, "Window-Dialog");
    ASSERT_EQ(bubble.size(), 2u) << "shown with the first line, hidden for level 2";
    EXPECT_EQ(bubble[0]["shown"], true);
    EXPECT_EQ(bubble[0]["f"], run.FrameOf("msg", "name", "DialogShow")) << "shown as the first line arrives";
    // Click 0 is Button-StartGame and click 1 is level 1's Button-SuccessCondition.
    const double playFrom = run.Of("click")[1]["t"];  // the task screen closed
    EXPECT_GE(bubble[0]["t"].get<double>() - playFrom, 9.0) << "7 s of play and 2-5 s of delay before any line";
    EXPECT_EQ(bubble[1]["shown"], false);
    // The last argument counts from 0, so 1 picks the second "enter" event, which is level 2's.
    EXPECT_EQ(bubble[1]["f"], run.FrameOf("level", "op", "enter", 1)) << "the new level starts without a bubble";
}

TEST(PlayerScreensTest, CountsAndResultScreensTellWhatHappened) {
    GameRun won = RunGame("counts-won", WinBoth(), Args("win"));
    EXPECT_THAT(TextsOf(won, "UIPanels/Panel-Task", "Text-Goal"), ElementsAre("已抓到 0/1", "已抓到 0/1"));
    auto hud = TextsOf(won, "UIPanels/Panel-Level", "Text-TaskCompleted");
    // The HUD text is set more than once in a run, so only the presence of the final count is
    // checked, not the whole sequence.
    EXPECT_NE(std::find(hud.begin(), hud.end(), "1/1"), hud.end()) << ::testing::PrintToString(hud);
    auto stats = TextsOf(won, "UIPanels/Panel-Success", "Text-Stats");
    ASSERT_EQ(stats.size(), 2u);
    EXPECT_EQ(stats[0], "抓到 1/1\n抓错 0/5\n用时 0秒");  // caught 0.4 s into play

    // Two wrong captures lose by mistakes; after the restart, doing nothing loses by time (4 s).
    GameRun lost = RunGame("counts-lost",
                           "wait 0.5\nclick Button-StartGame\nwait 0.3\nclick Button-SuccessCondition\nwait 0.2\n"
                           "click Button-Capture\nwait 0.6\nclick Button-Capture\nwait 0.8\nclick Button-RestartGame\n"
                           "wait 0.3\nclick Button-SuccessCondition\nwait 4.5\nquit\n",
                           Args("lose"));
    // The second failure has no "exit" after it because the script quits on the failure screen
    // without pressing restart.
    EXPECT_THAT(lost.LevelStory(), ElementsAre("enter 1", "FAILURE 1", "exit 1", "enter 1", "FAILURE 1"));
    // The first text has both allowed mistakes used up; the second has none, and its time equals
    // the 4 s limit. The 4.5 s wait in the script outlasts that limit.
    EXPECT_THAT(TextsOf(lost, "UIPanels/Panel-Failure", "Text-Stats"),
                ElementsAre("抓到 0/1\n抓错 2/2\n用时 1秒", "抓到 0/1\n抓错 0/2\n用时 4秒"));
}

TEST(PlayerScreensTest, TheLastLevelsSuccessIsTheAllClearScreenAndItsButtonGoesHome) {
    GameRun run = RunGame("all-clear", WinBoth(), Args("win"));
    // The same panel serves both levels, and only the texts differ: level 2 is the last one, so
    // its success gets the all-clear title.
    EXPECT_THAT(TextsOf(run, "UIPanels/Panel-Success", "Text-Title"), ElementsAre("过关啦！", "全部通关！"));
    EXPECT_THAT(TextsOf(run, "UIPanels/Panel-Success", "Text"), ElementsAre("下一关", "回到主页"));
    auto stats = TextsOf(run, "UIPanels/Panel-Success", "Text-Stats");
    ASSERT_EQ(stats.size(), 2u);
    // The total is rounded after adding: 0.4 + 0.4 = 0.8 s shows as 1, while each level alone
    // shows 0.
    EXPECT_EQ(stats[1], "通过 2 关\n抓到 2 个\n抓错 0 次\n用时 1秒");  // 0.4 s each
    // "Button-NextLevel" of the all-clear screen leads to the start screen.
    auto clicks = run.Of("click");
    ASSERT_FALSE(clicks.empty());
    EXPECT_EQ(clicks.back()["button"], "Button-NextLevel");
    auto panels = run.Of("panel");
    // A stack holding only the start panel means the level and its success screen are both gone,
    // not merely covered.
    EXPECT_EQ(panels.back()["stack"], nlohmann::json::array({"UIPanels/Panel-Start"}));
    EXPECT_EQ(panels.back()["f"], clicks.back()["f"]);
}

TEST(PlayerScreensTest, EscapePausesAndResumesAndTheHintsFollowTheKeyboard) {
    // Taps only: the touch hints stay.
    GameRun taps = RunGame("hints-taps",
                           "wait 0.5\nclick Button-StartGame\nwait 0.3\nclick Button-SuccessCondition\nwait 0.3\n"
                           "click Button-Pause\nwait 0.3\nquit\n",
                           Args("win"));
    EXPECT_TRUE(UiOf(taps, "Text-HintKeys").empty()) << "a key hint without a key pressed";

    GameRun keys = RunGame("hints-keys",
                           "wait 0.5\nkey enter\nwait 0.3\nkey enter\nwait 0.3\nkey escape\nwait 0.3\nkey escape\n"
                           "wait 0.3\nquit\n",
                           Args("win"));
    std::vector<std::string> stack;
    for (const auto& p : keys.Of("panel"))
        stack.push_back(p["op"].get<std::string>() + " " + p["path"].get<std::string>());
    // The first enter starts the game and the second closes the task screen; the first escape then
    // opens the pause screen and the second closes it.
    EXPECT_THAT(stack, ElementsAre("push UIPanels/Panel-Start", "push UIPanels/Panel-Level", "push UIPanels/Panel-Task",
                                   "pop UIPanels/Panel-Task", "push UIPanels/Panel-Pause", "pop UIPanels/Panel-Pause"));
    std::vector<std::string> shownKeyHints;
    for (const auto& e : UiOf(keys, "Text-HintKeys"))
        if (e["shown"] == true) shownKeyHints.push_back(e["panel"]);
    // The enter pressed on the start screen already counts as keyboard use, so the task screen
    // opens with its key hint showing.
    EXPECT_THAT(shownKeyHints, ElementsAre("UIPanels/Panel-Task", "UIPanels/Panel-Pause"));
}

}  // namespace
}  // namespace acceptance
