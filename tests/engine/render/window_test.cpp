// A real window, where a display exists (the test is skipped without one): the game's
// resolution is the logical size, scaled into the window, and pointer positions arrive in game
// pixels whatever the window's size.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "engine/platform/screen.h"
#include "engine/render/headless_scene.h"
#include "engine/ui/button.h"

namespace {

TEST(Window, DrawsAtTheGameResolutionAndMapsPointersIntoIt) {
    if (!engine::VideoOutput::DisplayAvailable()) GTEST_SKIP() << "no display";
    auto video = engine::VideoOutput::OpenWindow(400, 200, "window test");
    engine::World world;
    engine::RenderSystem render(world, *video);
    engine::AddCanvasPass(render);
    engine::InputSystem input(world, *video, true);
    engine::Screen::SetResolution(800, 400, true);
    EXPECT_EQ(video->Width(), 800);
    EXPECT_EQ(engine::Screen::Width(), 800);

    auto& canvas = test::AddCanvas(world);
    auto& button = test::AddColorBox(canvas.Owner(), "Button", 300, 150, 200, 100, {1, 1, 1, 1})
                       .Owner()
                       .AddComponent<engine::Button>();
    int clicks = 0;
    button.AddListener([&] { ++clicks; });
    engine::FixedStepClock clock;
    world.RunFrame(clock);

    // The window's centre (200, 100) is the game's centre (400, 200).
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(SDL_RenderGetWindow(video->Renderer()));
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 200;
    e.button.y = 100;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.x = 200;  // the push mapped the event in place
    e.button.y = 100;
    SDL_PushEvent(&e);
    std::string heard;
    input.SetListener([&](const std::string& command) { heard = command; });
    world.RunFrame(clock);
    EXPECT_EQ(heard, "tap 400 200");
    EXPECT_EQ(clicks, 1);
}

}  // namespace
