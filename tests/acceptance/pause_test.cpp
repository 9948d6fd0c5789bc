// The task and pause screens stop the level's clock and keep the HUD's buttons from the level.
#include "tests/acceptance/game_run.h"

namespace acceptance {
namespace {

TEST(PauseTest, TaskAndPauseScreensStopTheClockAndSwallowTheHud) {
    const std::string script = R"(wait 0.5
click Button-StartGame
wait 1
click Button-Capture
click Button-Right
wait 0.5
click Button-SuccessCondition
wait 1
click Button-Pause
wait 0.2
click Button-Capture
wait 1
click Button-ContinueGame
wait 0.5
click Button-Task
wait 0.2
click Button-Capture
wait 1
click Button-SuccessCondition
wait 0.5
quit
)";
    GameRun run =
        RunGame("pause", script,
                {"--seed", "3", "--resources", Resources("win").string(), "--resources", Resources("arena").string()});
    // Every HUD press under an overlay was taken by something that did nothing; the level, won by
    // a single capture, is still being played.
    int hudPresses = 0;
    for (const auto& c : run.Of("click")) {
        std::string b = c.value("button", "");
        if (b != "Button-Capture" && b != "Button-Right") continue;
        ++hudPresses;
        EXPECT_FALSE(c.value("clicked", true)) << c.dump();
    }
    EXPECT_EQ(hudPresses, 4);
    EXPECT_EQ(run.LevelStory(), std::vector<std::string>({"enter 1"}));

    // No tick of the clock while an overlay is up: between each push of the task or pause screen
    // and its pop.
    std::vector<std::pair<long long, long long>> covered;
    long long pushed = -1;
    for (const auto& p : run.Of("panel")) {
        std::string path = p.value("path", "");
        if (path != "UIPanels/Panel-Task" && path != "UIPanels/Panel-Pause") continue;
        if (p["op"] == "push") pushed = p["f"];
        else if (pushed >= 0) covered.push_back({pushed, p["f"].get<long long>()}), pushed = -1;
    }
    ASSERT_EQ(covered.size(), 3u);
    auto ticks = run.Messages("LevelTimePast");
    float last = 0.0f;
    for (const auto& t : ticks) {
        long long f = t["f"];
        for (auto [from, to] : covered) EXPECT_FALSE(f > from && f < to) << "clock ran under an overlay: " << t.dump();
        last = t["args"][0];
    }
    // Played: 1 s, 0.5 s and 0.5 s; the 2.4 s under overlays do not count.
    EXPECT_NEAR(last, 2.0f, 0.1f);
}

}  // namespace
}  // namespace acceptance
