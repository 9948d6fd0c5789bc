// The debug console's inspector, driven by script taps like a developer's pointer: open the
// console, pick the inspector tab, unfold the running level, select its camera and raise the
// camera's size; the edit is traced and the level is drawn zoomed out.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

#include "tests/acceptance/game_run.h"

namespace acceptance {
namespace {

// Pixels of the screenshot's row `y` between x0 and x1 within `tolerance` of a colour.
int CountNear(const std::filesystem::path& file, int y, int x0, int x1, SDL_Color colour, int tolerance) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    EXPECT_NE(loaded, nullptr) << file << ": " << IMG_GetError();
    if (!loaded) return -1;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    int n = 0;
    for (int x = x0; x < x1; ++x) {
        const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        if (std::abs(p[0] - colour.r) <= tolerance && std::abs(p[1] - colour.g) <= tolerance &&
            std::abs(p[2] - colour.b) <= tolerance)
            ++n;
    }
    SDL_FreeSurface(s);
    return n;
}

// Where the console draws at 960 x 540: its frame-rate button, the inspector tab, the tree's
// rows (18 apart, unfold arrows on the left) and the "+" of the camera's size.
constexpr const char* kScript = R"(wait 1
click Button-StartGame
wait 1
tap 40 40
tap 395 40
tap 22 161
tap 43 179
tap 95 215
screenshot {dir}/before.png
tap 366 163
tap 366 163
screenshot {dir}/after.png
tap 480 400
wait-frames 2
quit
)";

TEST(Inspector, ScriptTapsSelectTheLevelCameraAndEditItsSize) {
    GameRun run = RunGame("inspector", kScript, {"--size", "960x540", "--debug-console", "--seed", "7"});

    std::vector<Event> clicks = run.Of("click");
    ASSERT_EQ(clicks.size(), 9u);
    for (size_t i = 1; i < 8; ++i) EXPECT_EQ(clicks[i].value("gui", false), true) << clicks[i].dump();
    EXPECT_FALSE(clicks[8].contains("gui")) << "a tap beside the console goes to the game";
    EXPECT_EQ(clicks[8]["hit"], "Image-Overlay");

    std::vector<Event> inspected = run.Of("inspect");
    ASSERT_EQ(inspected.size(), 3u);
    EXPECT_EQ(inspected[0]["op"], "select");
    EXPECT_EQ(inspected[0]["object"], "LevelRoot/Level_1/Camera");
    for (size_t i : {1u, 2u}) {
        EXPECT_EQ(inspected[i]["op"], "edit");
        EXPECT_EQ(inspected[i]["object"], "LevelRoot/Level_1/Camera");
        EXPECT_EQ(inspected[i]["component"], "engine.Camera");
        EXPECT_EQ(inspected[i]["field"], "orthographicSize");
    }
    EXPECT_NEAR(inspected[2]["value"].get<double>() - inspected[1]["value"].get<double>(), 1.0, 1e-4)
        << "each press of + adds one";

    // Zoomed out, the camera's clear colour (74, 51, 71 under the task screen's dimming) shows
    // below the floor along the bottom edge.
    const SDL_Color clear{58, 39, 59, 255};
    EXPECT_LT(CountNear(run.dir / "before.png", 535, 250, 800, clear, 12), 20);
    EXPECT_GT(CountNear(run.dir / "after.png", 535, 250, 800, clear, 12), 500);
}

}  // namespace
}  // namespace acceptance
