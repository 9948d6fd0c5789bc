// A finished level is announced once: girls still in flight when it is won are judged, but they
// neither end it again nor ask for more advertisements.
#include <gmock/gmock.h>

#include "tests/acceptance/game_run.h"

namespace acceptance {
namespace {

TEST(LevelEndTest, CaptureSpamWinsTheLevelOnceWithOneInterstitial) {
    // A capture at each of the three cabinets in one frame: three wanted girls in flight.
    GameRun run =
        RunGame("capture-spam",
                "wait 0.5\nclick Button-StartGame\nwait 0.3\nclick Button-SuccessCondition\nwait 0.3\n"
                "click Button-Left\nclick Button-Left\n"
                "click Button-Capture\nclick Button-Right\nclick Button-Capture\nclick Button-Right\n"
                "click Button-Capture\nwait 1.5\nquit\n",
                {"--seed", "2", "--resources", Resources("spam").string(), "--resources", Resources("arena").string()});
    int inFlight = 0;
    for (const auto& c : run.Of("click"))
        if (c.value("button", "") == "Button-Capture" && c.value("clicked", false)) ++inFlight;
    ASSERT_EQ(inFlight, 3) << "three captures were pressed";
    // All three were judged: the counter went up three times.
    std::vector<int> correct;
    for (const auto& m : run.Messages("LevelCorrectCount")) correct.push_back(m["args"][0]);
    EXPECT_THAT(correct, ::testing::Contains(3)) << ::testing::PrintToString(correct);

    EXPECT_THAT(run.LevelStory(), ::testing::ElementsAre("enter 1", "SUCCESS 1"));
    int interstitials = 0;
    for (const auto& l : run.Of("log")) interstitials += l.value("text", "") == "游戏结束 插屏广告";
    EXPECT_EQ(interstitials, 1);
    auto panels = run.Of("panel");
    ASSERT_FALSE(panels.empty());
    EXPECT_EQ(panels.back()["stack"], nlohmann::json::array({"UIPanels/Panel-Success"}));
}

}  // namespace
}  // namespace acceptance
