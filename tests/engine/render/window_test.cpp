// A real window, where a display exists (the test is skipped without one): the game draws at the
// window's own size and follows it when the window is resized, and pointer positions arrive in
// the window's pixels, on the layout of the new size; a window on a driver that shows nothing is
// refused; and the renderer is chosen from what was asked and what OpenGL draws with (under a
// virtual X server: llvmpipe, a software rasteriser).
#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/input/input_system.h"
#include "engine/platform/device_info.h"
#include "engine/platform/screen.h"
#include "engine/render/headless_scene.h"
#include "engine/ui/button.h"

namespace {

TEST(Window, FollowsItsSizeAndMapsPointersIntoTheNewLayout) {
    if (!engine::VideoOutput::DisplayAvailable()) GTEST_SKIP() << "no display";
    auto video = engine::VideoOutput::OpenWindow(400, 200, "window test");
    engine::World world;
    engine::RenderSystem render(world, *video);
    engine::AddCanvasPass(render);
    engine::InputSystem input(world, *video, true);
    EXPECT_EQ(video->Width(), 400);
    EXPECT_EQ(engine::Screen::Width(), 400);
    engine::Screen::SetResolution(800, 400, true);  // full screen keeps the screen it has
    EXPECT_EQ(video->Width(), 400);

    // A button 200..300 x 300..400 from the top-left: only on the screen once it is 500 tall.
    auto& canvas = test::AddCanvas(world);
    auto& button = test::AddColorBox(canvas.Owner(), "Button", 200, 300, 100, 100, {1, 1, 1, 1})
                       .Owner()
                       .AddComponent<engine::Button>();
    int clicks = 0;
    auto listener = button.AddListener([&] { ++clicks; });
    engine::FixedStepClock clock;
    world.RunFrame(clock);

    SDL_Window* window = SDL_RenderGetWindow(video->Renderer());
    SDL_SetWindowSize(window, 300, 500);
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resized.window.windowID = SDL_GetWindowID(window);
    input.HandleEvent(resized);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(video->Renderer(), &w, &h);
    ASSERT_EQ(w, 300) << "the window manager did not resize the window";
    EXPECT_EQ(video->Width(), 300);
    EXPECT_EQ(video->Height(), 500);
    EXPECT_EQ(engine::Screen::Width(), 300);
    EXPECT_EQ(engine::Screen::Height(), 500);
    EXPECT_EQ(engine::Screen::Orientation(), engine::ScreenOrientation::Portrait);
    world.RunFrame(clock);

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(window);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 250;
    e.button.y = 350;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.x = 250;  // the push mapped the event in place
    e.button.y = 350;
    SDL_PushEvent(&e);
    std::string heard;
    input.SetListener([&](const std::string& command) { heard = command; });
    world.RunFrame(clock);
    EXPECT_EQ(heard, "tap 250 350");
    EXPECT_EQ(clicks, 1);
    engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
}

TEST(Window, IsRefusedWhenSdlCanOnlyPickADriverThatShowsNothing) {
    // What SDL falls back on when no display server answers: a window there is never seen.
    for (const char* driver : {"offscreen", "dummy"}) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);  // over the environment
        try {
            auto video = engine::VideoOutput::OpenWindow(400, 200, "window test");
            ADD_FAILURE() << "a window was opened on the " << driver << " driver";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("'") + driver + "'"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("--headless"), std::string::npos) << e.what();
        }
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_VIDEO)) << "a refused window leaves SDL video as it found it";
}

TEST(Window, AutoLeavesASoftwareRasteriserForTheSoftwareRendererAndAcceleratedKeepsOpenGL) {
    if (!engine::VideoOutput::DisplayAvailable()) GTEST_SKIP() << "no display";
    std::string rasteriser;
    {
        auto video =
            engine::VideoOutput::OpenWindow(400, 200, "window test", {.renderer = engine::RendererOption::Accelerated});
        EXPECT_TRUE(video->Accelerated());
        EXPECT_EQ(std::string(video->RendererName()).rfind("opengl", 0), 0u) << video->RendererName();
        EXPECT_FALSE(video->Choice().software);
        rasteriser = video->Rasteriser();
        EXPECT_EQ(rasteriser, engine::GlStrings::Current().renderer) << "the name is the context's own";
        EXPECT_THAT(video->Choice().reason, ::testing::HasSubstr(rasteriser));
    }
    // With a GPU device present, auto has to make the accelerated renderer to learn its name.
    auto video = engine::VideoOutput::OpenWindow(400, 200, "window test", {.gpuMayExist = true});
    if (!engine::IsSoftwareRasteriser(rasteriser)) {
        EXPECT_TRUE(video->Accelerated()) << "auto keeps a GPU's renderer: " << rasteriser;
        GTEST_SKIP() << "OpenGL draws on a GPU here (" << rasteriser << "); a virtual X server has none";
    }
    EXPECT_FALSE(video->Accelerated());
    EXPECT_STREQ(video->RendererName(), "software");
    EXPECT_TRUE(video->Choice().software);
    EXPECT_EQ(video->Rasteriser(), rasteriser);
    EXPECT_THAT(video->Choice().reason, ::testing::HasSubstr(rasteriser));
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr) << "the OpenGL renderer is gone";

    // The software renderer draws what it is given, as the accelerated one would.
    SDL_SetRenderDrawColor(video->Renderer(), 10, 200, 30, 255);
    SDL_RenderClear(video->Renderer());
    uint32_t pixel = 0;
    SDL_Rect one{5, 5, 1, 1};
    ASSERT_EQ(SDL_RenderReadPixels(video->Renderer(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4), 0);
    EXPECT_EQ(pixel & 0xFFFFFF, 0x0AC81Eu);
    video->Present();
}

TEST(Window, WithoutAGraphicsDeviceAutoMakesNoOpenGLContextAndSoftwareIsTakenWhenAsked) {
    if (!engine::VideoOutput::DisplayAvailable()) GTEST_SKIP() << "no display";
    struct Case {
        engine::WindowSettings settings;
        std::string reasonHas;
    };
    const Case cases[] = {
        {{.renderer = engine::RendererOption::Auto, .gpuMayExist = false}, "no graphics device"},
        {{.renderer = engine::RendererOption::Software, .gpuMayExist = true}, "asked for: software"},
        {{.renderer = engine::RendererOption::Software, .vsync = false}, "asked for: software"},
    };
    for (const Case& c : cases) {
        auto video = engine::VideoOutput::OpenWindow(400, 200, "window test", c.settings);
        EXPECT_STREQ(video->RendererName(), "software");
        EXPECT_TRUE(video->Choice().software);
        EXPECT_THAT(video->Choice().reason, ::testing::HasSubstr(c.reasonHas));
        EXPECT_EQ(video->Rasteriser(), "") << "no OpenGL context was made to be asked";
        EXPECT_EQ(video->AcceleratedMs(), 0.0);
        EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    }
}

}  // namespace
