// The cost of changing levels: the whole game, headless at 1920x1080 with the bot playing, on the
// real clock. For each level change it times, frame by frame, the success screen that comes
// before it (where the next level's pictures are decoded ahead), the next level's first frames
// (where it is entered and revealed, a band of rows a frame, as its pictures become textures)
// and the level's play after it. Prints one JSON line:
//
//   first_frame_ms      the median, over the level changes, of the slowest of a new level's
//                       first frames: from the one that enters it to the one that shows it whole
//   tap_frame_ms        the median of the frame that enters the level alone
//   reveal_frames       the median number of frames until the new level shows whole
//   median_frame_ms     the median frame of the levels' play
//   first_frame_ratio   first_frame_ms / median_frame_ms: target 2 ("ok" or "over" in "verdict")
//   success_max_ms      the slowest success-screen frame (the median over the changes)
//   success_ratio       success_max_ms / median_frame_ms: how smooth the preload keeps that screen
//   whole_frame_ms      the median of the frame after each new level shows whole, drawn whole
//                       again (its kept picture invalidated): what showing the new level in one
//                       frame would cost in drawing alone
//   first_whole_ratio   first_frame_ms / whole_frame_ms
//
//   bench_level_change [--changes N] [--paced]   (default 3: levels 2, 3 and 4 entered)
//
// Headless frames run unpaced, so the success screen's 0.6 s of game time lasts only as long as
// its fast frames take, and the workers that ready the next level get little time. --paced
// stretches each success-screen frame to a 60th of a second, as a window's display shows it.
// A new level's first frames that show nothing of it yet (they wait for textures that workers
// write) are stretched so too, as a display would: unpaced, they would pass the task screen's
// game time in a few milliseconds, and the bot would start playing under a screen half shown.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "basic/core/game_manager.h"
#include "engine/assets/scene_files.h"
#include "engine/audio/audio.h"
#include "engine/host/desktop_host.h"
#include "engine/platform/screen.h"
#include "engine/random/random.h"
#include "engine/render/render_system.h"
#include "engine/render/video_output.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "engine/ui/canvas_pass.h"
#include "game/autoplay/autoplay_bot.h"
#include "game/gameplay/level.h"
#include "game/gameplay/level_mgr.h"
#include "game/module.h"

namespace {

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The game flow, once the first scene has made it.
LevelMgr* Flow() {
    try {
        return &QORVA::Basic::GameManager::Instance().GetManager<LevelMgr>();
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace

int main(int argc, char** argv) {
    int changes = 3;
    bool paced = false;
    for (int i = 1; i < argc; ++i) paced = paced || std::strcmp(argv[i], "--paced") == 0;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--changes") == 0) changes = std::max(1, std::atoi(argv[i + 1]));
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    engine::Random::Seed(1);
    engine::Screen::ReportSize(1920, 1080);
    RegisterGameplayModule();
    engine::InstallDesktopHost("none", "MI");
    auto video = engine::VideoOutput::OpenHeadless(1920, 1080);
    engine::Audio::Open({.dummy = true, .frequency = 22050});
    std::vector<double> firsts, taps, reveals, plays, successMax, wholes;
    {
        engine::World world;
        engine::RenderSystem render(world, *video);
        engine::AddCanvasPass(render);
        AutoplayBot bot(world);
        engine::SceneFiles::Use(world, engine::SceneFiles::BuiltInDirectory());
        world.LoadScene(0);
        engine::FixedStepClock clock(1.0 / 60.0);
        int number = 0;                        // the level in play
        long long framesInLevel = 0;           // frames since it was entered
        std::optional<double> successSlowest;  // while the success screen shows
        std::optional<double> changeSlowest;   // from the frame that enters a level until it shows whole
        bool showing = false;                  // the level in play shows whole
        for (long long frame = 0; frame < 200000 && int(wholes.size()) < changes; ++frame) {
            // The frame after a new level shows whole, with the task screen still up, drawn whole.
            const bool whole = showing && changeSlowest && wholes.size() < firsts.size() + 1;
            if (whole) render.Retained().Invalidate();
            auto start = std::chrono::steady_clock::now();
            world.RunFrame(clock);
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            Level* level = Flow() ? Flow()->CurLevel() : nullptr;
            int now = level ? level->LevelData.Number : 0;
            if (whole) {
                wholes.push_back(ms);
                changeSlowest.reset();
            }
            if (now != number && now != 0) {
                // A level entered in this frame, after one that was won.
                if (number != 0) {
                    changeSlowest = ms;
                    taps.push_back(ms);
                    if (successSlowest) successMax.push_back(*successSlowest);
                }
                number = now;
                framesInLevel = 0;
                successSlowest.reset();
                showing = false;
            } else if (!showing && changeSlowest) {
                *changeSlowest = std::max(*changeSlowest, ms);
            }
            ++framesInLevel;
            if (!showing && !render.Retained().Revealing()) {
                showing = true;
                if (changeSlowest) {
                    firsts.push_back(*changeSlowest);
                    reveals.push_back(double(framesInLevel));
                }
            }
            if (changeSlowest && !showing && render.Retained().RedrawnPixels() == 0)
                std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
            if (level && level->GetLevelState() == LevelState::SUCCESS) {
                successSlowest = std::max(successSlowest.value_or(0.0), ms);
                if (paced) std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
            } else if (level && level->GetLevelState() == LevelState::ACTING && framesInLevel > 60) plays.push_back(ms);
        }
    }
    engine::Audio::Close();
    const double first = Median(firsts), median = Median(plays), success = Median(successMax);
    const double wholeMs = Median(wholes);
    const double ratio = median > 0.0 ? first / median : 0.0;
    std::printf(
        "{\"changes\": %zu, \"first_frame_ms\": %.3f, \"tap_frame_ms\": %.3f, \"reveal_frames\": %.0f, "
        "\"median_frame_ms\": %.3f, \"first_frame_ratio\": %.2f, \"success_max_ms\": %.3f, \"success_ratio\": %.2f, "
        "\"whole_frame_ms\": %.3f, \"first_whole_ratio\": %.2f, \"paced\": %s, \"verdict\": \"%s\"}\n",
        firsts.size(), first, Median(taps), Median(reveals), median, ratio, success,
        median > 0.0 ? success / median : 0.0, wholeMs, wholeMs > 0.0 ? first / wholeMs : 0.0, paced ? "true" : "false",
        !firsts.empty() && ratio <= 2.0 ? "ok" : "over");
    return firsts.empty() ? 1 : 0;
}
