// The game from the start screen through its levels, played by the bot and by scripts.
#include <gmock/gmock.h>

#include <set>

#include "tests/acceptance/game_run.h"

namespace acceptance {
namespace {

using ::testing::ElementsAre;

bool Contains(const std::vector<std::string>& story, const std::vector<std::string>& steps) {
    size_t at = 0;
    for (const auto& s : story)
        if (at < steps.size() && s == steps[at]) ++at;
    return at == steps.size();
}

TEST(GameFlowTest, TheBotWinsTheShippedFirstLevelAndGoesOn) {
    GameRun run = RunGame("bot", "", {"--autoplay", "--seed", "1", "--seconds", "20"});
    ASSERT_FALSE(run.Of("panel").empty());
    EXPECT_EQ(run.Of("panel")[0]["path"], "UIPanels/Panel-Start");
    EXPECT_TRUE(Contains(run.LevelStory(), {"enter 1", "SUCCESS 1", "exit 1", "enter 2"}))
        << ::testing::PrintToString(run.LevelStory());
    for (const auto& s : run.LevelStory()) EXPECT_NE(s.rfind("FAILURE", 0), 0u) << s;
    // The bot pressed the buttons a player has: the start, task and result screens' and the HUD's.
    std::set<std::string> pressed;
    for (const auto& c : run.Of("click"))
        if (c.value("by", "") == "autoplay" && c.value("clicked", false)) pressed.insert(c.value("button", ""));
    for (const char* b : {"Button-StartGame", "Button-SuccessCondition", "Button-Capture", "Button-NextLevel"})
        EXPECT_TRUE(pressed.count(b)) << b;
}

// The bot's presses name the button's screen rectangle; a finger at its centre, in a run of the
// same size without the bot, presses that button (the browser tests find the start button so).
TEST(GameFlowTest, TheBotsClickNamesWhereAFingerPressesTheButton) {
    for (const char* size : {"480x270", "390x844"}) {
        SCOPED_TRACE(size);
        GameRun bot = RunGame("rect-bot", "", {"--autoplay", "--seed", "1", "--seconds", "2", "--size", size});
        nlohmann::json rect;
        for (const auto& c : bot.Of("click"))
            if (c.value("button", "") == "Button-StartGame") rect = c.value("rect", nlohmann::json());
        ASSERT_TRUE(rect.is_array() && rect.size() == 4) << rect;
        const std::string text(size);
        const int width = std::stoi(text), height = std::stoi(text.substr(text.find('x') + 1));
        const float x = rect[0], y = rect[1], w = rect[2], h = rect[3];
        EXPECT_GT(w, 0.0f);
        EXPECT_GT(h, 0.0f);
        EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= width && y + h <= height && w * h < 0.5f * width * height) << rect;
        const std::string tap = "tap " + std::to_string(int(x + w / 2)) + " " + std::to_string(int(y + h / 2));
        GameRun finger =
            RunGame("rect-finger", "wait 1\n" + tap + "\nwait 0.3\nquit\n", {"--seed", "1", "--size", size});
        ASSERT_EQ(finger.Of("click").size(), 1u);
        EXPECT_EQ(finger.Of("click")[0]["button"], "Button-StartGame");
        EXPECT_EQ(finger.Of("click")[0]["clicked"], true);
        EXPECT_THAT(finger.LevelStory(), ElementsAre("enter 1"));
    }
}

TEST(GameFlowTest, NextLevelOnTheLastLevelReturnsToTheStartScreen) {
    // Two one-capture levels; level 2 is the last.
    const std::string oneLevel =
        "click Button-SuccessCondition\nwait 0.3\nclick Button-Capture\nwait 1\nclick Button-NextLevel\nwait 0.5\n";
    GameRun run =
        RunGame("last-level", "wait 0.5\nclick Button-StartGame\nwait 0.3\n" + oneLevel + oneLevel + "quit\n",
                {"--seed", "3", "--resources", Resources("win").string(), "--resources", Resources("arena").string()});
    EXPECT_THAT(run.LevelStory(), ElementsAre("enter 1", "SUCCESS 1", "exit 1", "enter 2", "SUCCESS 2", "exit 2"));
    auto panels = run.Of("panel");
    ASSERT_FALSE(panels.empty());
    EXPECT_EQ(panels.back()["op"], "push");
    EXPECT_EQ(panels.back()["stack"], nlohmann::json::array({"UIPanels/Panel-Start"}));
    EXPECT_GE(panels.back()["f"].get<long long>(), run.FrameOf("level", "op", "exit", 1));
    EXPECT_EQ(run.Of("quit").back()["reason"], "script");
}

TEST(GameFlowTest, TheExitButtonClearsTheManagersAndEndsTheProgram) {
    GameRun run = RunGame("exit", "wait 0.5\nclick Button-ExitGame\nwait 2\nclick Button-StartGame\n", {"--seed", "5"});
    long long clicked = run.FrameOf("click", "button", "Button-ExitGame");
    ASSERT_GE(clicked, 0);
    // Clearing the game-flow manager writes its pause flag once more, in the frame of the click.
    bool cleared = false;
    for (const auto& m : run.Messages("PauseInGame"))
        if (m["f"] == clicked && m["args"] == nlohmann::json::array({true})) cleared = true;
    EXPECT_TRUE(cleared);
    ASSERT_EQ(run.Of("quit").size(), 1u);
    EXPECT_EQ(run.Of("quit")[0]["reason"], "exit");
    EXPECT_EQ(run.trace.back()["ev"], "quit");
    EXPECT_LT(run.Of("quit")[0]["t"].get<double>(), 1.0) << "the program went on after the exit";
    EXPECT_TRUE(run.LevelStory().empty());
}

}  // namespace
}  // namespace acceptance
