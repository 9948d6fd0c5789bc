// The demo scene draws what it is made of and answers the desktop keys through its HUD.
#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "engine/render/demo_scene.h"
#include "engine/render/headless_scene.h"

namespace {

TEST(DemoScene, DrawsTheWorldAndTheHudAndAnswersKeys) {
    test::HeadlessScene s(1920, 1080);
    demo::DemoScene d = demo::BuildDemoScene(s.world);
    engine::InputSystem input(s.world, *s.video, false);
    if (const char* shot = std::getenv("DEMO_SCREENSHOT")) s.render.RequestScreenshot(shot);
    for (long long f = 1; f <= 3; ++f) {
        d.Tick(f);
        s.Frame();
    }
    EXPECT_EQ(s.Pixel(960, 100), (engine::Rgba8{0x2b, 0x3a, 0x55, 255})) << "the wall of the corridor";
    // The cabinet in the middle (world x -0.8, y -2.2: pixel 880, 760) and its door.
    EXPECT_EQ(s.Pixel(860, 760), (engine::Rgba8{0xa1, 0x88, 0x7f, 255}));
    // The capture button's face at the lower right.
    engine::Vec2 capture = engine::EventSystem::CenterOf(*d.buttons[2]);
    EXPECT_NEAR(capture.x, 1920 - 200, 1);
    EXPECT_NEAR(capture.y, 1080 - 160, 1);
    EXPECT_EQ(s.Pixel(int(capture.x), int(capture.y)), (engine::Rgba8{0x90, 0xa4, 0xae, 255}));
    // The timer changed every frame but is laid out only when its string changed.
    EXPECT_EQ(d.timer->text, "0.05");
    EXPECT_EQ(d.timer->LayoutCount(), 3);
    for (const char* key : {"space", "left", "right", "escape", "t", "enter"}) input.PressKey(key);
    EXPECT_EQ(*d.clicks, 6);
}

}  // namespace
