// Screens of any shape, on the real program: a resize in the middle of a level (a dragged
// window, a rotated phone) is followed by the layout and by the pointer, and a simulated notch
// keeps the HUD's buttons out of the covered edge while backdrops still cover it.
#include "tests/acceptance/game_run.h"

namespace acceptance {
namespace {

// The click event of the script line `line`.
Event ClickOfLine(const GameRun& run, int line) {
    for (const auto& c : run.Of("click"))
        if (c.value("line", 0) == line) return c;
    ADD_FAILURE() << "no click from line " << line;
    return {};
}

// The button a click reached, or "" when it reached none.
std::string ButtonOf(const Event& click) {
    return click.contains("button") && click["button"].is_string() ? click["button"].get<std::string>() : "";
}

TEST(ScreenShapeTest, AResizedScreenIsLaidOutAndTappedAtItsNewSize) {
    // Button-Right's centre lies 315 x 115 canvas units from the bottom-left corner. On 480 x 270
    // a unit is 0.25 px; on 270 x 480 (portrait: reference 1350 x 2400) 0.2 px; on 960 x 540
    // 0.5 px. A frame that kept its old layout would put the button elsewhere.
    const std::string script = R"(wait 0.5
click Button-StartGame
wait 0.5
click Button-SuccessCondition
wait 0.3
tap 79 241
resize 270 480
wait-frames 2
tap 63 457
screenshot {dir}/portrait.png
resize 960 540
wait-frames 2
tap 158 483
tap 79 241
quit
)";
    GameRun run = RunGame("resize", script, {"--seed", "5"});
    ASSERT_EQ(run.Of("resize").size(), 2u);
    EXPECT_EQ(run.Of("resize")[0]["size"], nlohmann::json::array({270, 480}));
    for (int line : {6, 9, 13}) {
        Event c = ClickOfLine(run, line);
        EXPECT_EQ(ButtonOf(c), "Button-Right") << "line " << line << ": " << c.dump();
        EXPECT_TRUE(c.value("clicked", false)) << c.dump();
    }
    EXPECT_NE(ButtonOf(ClickOfLine(run, 14)), "Button-Right") << "the old place is no longer the button";
    EXPECT_TRUE(std::filesystem::exists(run.dir / "portrait.png"));
}

TEST(ScreenShapeTest, ASimulatedNotchKeepsTheHudOutOfTheCoveredEdge) {
    // The pause button's centre is 85 x 85 units in from the top-right corner (0.25 px a unit).
    const std::string script = R"(wait 0.5
click Button-StartGame
wait 0.5
click Button-SuccessCondition
wait 0.3
screenshot {dir}/notch.png
tap 459 21
wait 0.2
tap 399 21
wait 0.2
tap 470 135
quit
)";
    GameRun run = RunGame("notch", script, {"--seed", "5", "--safe-area", "0,0,60,0"});
    EXPECT_NE(ButtonOf(ClickOfLine(run, 7)), "Button-Pause") << "nothing of the HUD under the notch";
    EXPECT_EQ(ButtonOf(ClickOfLine(run, 9)), "Button-Pause");
    EXPECT_GE(run.FrameOf("panel", "path", "UIPanels/Panel-Pause"), 0) << "the moved button still pauses";
    Event underNotch = ClickOfLine(run, 11);
    EXPECT_EQ(underNotch.value("hit", nlohmann::json()).dump(), "\"Image-Overlay\"")
        << "the pause screen's dim backdrop reaches under the notch: " << underNotch.dump();
}

}  // namespace
}  // namespace acceptance
