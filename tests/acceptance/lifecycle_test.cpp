// What a phone's system does to the game, on the real program: going to the background pauses a
// level in play (the pause screen is up on return), and the back button closes the screen on
// top, pauses a level in play and leaves the game from the start screen.
#include "tests/acceptance/game_run.h"

namespace acceptance {
namespace {

// "push Panel-Pause", "pop Panel-Task", ...: the panel calls after the start screen's first push.
std::vector<std::string> PanelStory(const GameRun& run) {
    std::vector<std::string> out;
    for (const auto& p : run.Of("panel")) {
        std::string path = p.value("path", "");
        out.push_back(p.value("op", "") + " " + path.substr(path.find('/') + 1));
    }
    return out;
}

TEST(LifecycleTest, TheBackgroundPausesALevelInPlayAndBackClosesPausesAndLeaves) {
    const std::string script = R"(wait 0.5
click Button-StartGame
wait 0.5
click Button-SuccessCondition
wait 0.5
background
wait 0.3
foreground
wait 0.3
key AC_BACK
wait 0.3
key AC_BACK
wait 0.3
key AC_BACK
wait 0.3
click Button-Task
wait 0.3
key AC_BACK
wait 0.3
click Button-Pause
wait 0.3
click Button-BackToStart
wait 0.5
key AC_BACK
wait 1
click Button-StartGame
quit
)";
    GameRun run = RunGame("lifecycle", script, {"--seed", "2"});
    EXPECT_EQ(PanelStory(run),
              (std::vector<std::string>{"push Panel-Start", "push Panel-Level", "push Panel-Task", "pop Panel-Task",
                                        "push Panel-Pause",                   // background
                                        "pop Panel-Pause",                    // back closes the pause screen
                                        "push Panel-Pause",                   // back pauses the level in play
                                        "pop Panel-Pause",                    // and closes it again
                                        "push Panel-Task", "pop Panel-Task",  // back closes the task screen
                                        "push Panel-Pause", "push Panel-Start"}))
        << "and back on the start screen leaves the game";
    std::vector<std::string> told;
    for (const auto& e : run.Of("lifecycle")) told.push_back(e.value("event", ""));
    EXPECT_EQ(told, (std::vector<std::string>{"background", "foreground", "back", "back", "back", "back", "back"}));
    ASSERT_EQ(run.Of("quit").size(), 1u);
    EXPECT_EQ(run.Of("quit")[0]["reason"], "exit");
    // The pause screen came up in the frame the game went to the background, and stayed up after
    // the return until the player closed it.
    EXPECT_EQ(run.FrameOf("lifecycle", "event", "background"), run.FrameOf("panel", "path", "UIPanels/Panel-Pause"));
    EXPECT_LT(run.FrameOf("lifecycle", "event", "foreground"), run.FrameOf("lifecycle", "event", "back"));
}

}  // namespace
}  // namespace acceptance
