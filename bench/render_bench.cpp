// The game's own level-1 frame, headless at 1920x1080: the start scene entering level 1 and,
// once its task card is tapped, playing it untouched (the world, the girls walking, the HUD with
// its timer, bars, counts, dots and buttons; the level's 90 seconds outlast the run), drawn by
// the engine — beside the same frame drawn by hand with plain SDL calls (bench_raw_level_frame,
// run as a child process).
//
// Reports: ms per frame with the retained drawing (only what changed is drawn again) and with
// every frame drawn whole, the raw program's, their ratios against the target (retained frame
// at most 0.9x the raw one), and heap allocations per warm frame (the target is 0). Also the
// frame drawn whole under the task screen (before its card is tapped) and under the pause
// screen: what a screen's first frame, which changes every pixel, must draw (the dimmed world,
// the panel, its picture and texts).
// Pin it to compare runs: taskset -c 0-2 build/bin/bench_render
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/assets/scene_files.h"
#include "engine/log/log.h"
#include "engine/platform/screen.h"
#include "engine/random/random.h"
#include "engine/render/render_system.h"
#include "engine/render/video_output.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_pass.h"
#include "engine/ui/event_system.h"
#include "game/gameplay/game_start.h"
#include "game/module.h"
#include "support/alloc_counter.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kTarget = 0.9;  // the game's frame against the raw program's

// The game as the program sets it up headless, entering level 1.
struct GameFrame {
    std::unique_ptr<engine::VideoOutput> video;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::RenderSystem> render;
    engine::FixedStepClock clock{1.0 / 60.0};

    GameFrame() {
        engine::Random::Seed(1);
        engine::Screen::ReportSize(1920, 1080);
        RegisterGameplayModule();
        GameStart::SetFirstLevel(1);
        video = engine::VideoOutput::OpenHeadless(1920, 1080);
        world = std::make_unique<engine::World>();
        render = std::make_unique<engine::RenderSystem>(*world, *video);
        engine::AddCanvasPass(*render);
        engine::SceneFiles::Use(*world, engine::SceneFiles::BuiltInDirectory());
        world->LoadScene(0);
        // The task screen shows until its card is tapped (Play).
        for (int i = 0; i < 120; ++i) Frame();
    }
    // Taps the card: the level plays, the girls walk, the clock runs.
    void Play() {
        Tap("Button-SuccessCondition");
        for (int i = 0; i < 120; ++i) Frame();
    }
    void Tap(const char* button) {
        engine::Button* b = engine::EventSystem::FindButton(button);
        if (!b || !b->Click())
            throw std::runtime_error(std::string("bench_render: ") + button + " could not be tapped");
    }
    void Frame() { world->RunFrame(clock); }
    double MsPerFrame(int frames) {
        auto t0 = Clock::now();
        for (int i = 0; i < frames; ++i) Frame();
        return std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / frames;
    }
    double WholeMsPerFrame(int frames) {
        render->Retained().SetEnabled(false);
        double ms = MsPerFrame(frames);
        render->Retained().SetEnabled(true);
        return ms;
    }
};

GameFrame* g_game = nullptr;

void Frames(benchmark::State& state, bool retained) {
    GameFrame& g = *g_game;
    g.render->Retained().SetEnabled(retained);
    for (int i = 0; i < 60; ++i) g.Frame();
    uint64_t before = bench::AllocationCount();
    for (auto _ : state) g.Frame();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(double(bench::AllocationCount() - before) / double(state.iterations()));
    g.render->Retained().SetEnabled(true);
}
void BM_LevelFrameRetained(benchmark::State& state) { Frames(state, true); }
void BM_LevelFrameWhole(benchmark::State& state) { Frames(state, false); }
BENCHMARK(BM_LevelFrameRetained)->Unit(benchmark::kMillisecond)->Iterations(900);
BENCHMARK(BM_LevelFrameWhole)->Unit(benchmark::kMillisecond)->Iterations(600);

struct RawFigures {
    double ms = 0, startupMs = 0;
    long rssKb = 0;
};

RawFigures RunRaw(const std::string& self, int frames) {
    std::string raw = (std::filesystem::path(self).parent_path() / "bench_raw_level_frame").string();
    RawFigures f;
    if (std::FILE* p = popen(("'" + raw + "' --frames " + std::to_string(frames) + " 2>/dev/null").c_str(), "r")) {
        if (std::fscanf(p, " {\"ms_per_frame\": %lf, \"startup_ms\": %lf, \"peak_rss_kb\": %ld}", &f.ms, &f.startupMs,
                        &f.rssKb) != 3)
            f.ms = 0;
        pclose(p);
    }
    if (f.ms <= 0) std::printf("  (the raw program '%s' did not run)\n", raw.c_str());
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetEchoToStderr(false);
    GameFrame game;
    g_game = &game;
    const double taskWholeMs = game.WholeMsPerFrame(120);
    game.Play();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // As many frames as the raw program draws, measured the same way, the three in turn.
    const int frames = 600;
    double retainedMs = game.MsPerFrame(frames);
    uint64_t before = bench::AllocationCount();
    game.MsPerFrame(frames);
    double allocs = double(bench::AllocationCount() - before) / frames;
    game.render->Retained().SetEnabled(false);
    double wholeMs = game.MsPerFrame(frames);
    game.render->Retained().SetEnabled(true);
    game.Tap("Button-Pause");
    for (int i = 0; i < 30; ++i) game.Frame();
    const double pauseWholeMs = game.WholeMsPerFrame(120);
    game.Tap("Button-ContinueGame");
    RawFigures raw = RunRaw(argv[0], frames);
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);

    std::printf("\nlevel-1 frame (1920x1080 headless, %d frames)\n", frames);
    std::printf("  game, retained     %8.3f ms   (allocations per warm frame: %.2f)\n", retainedMs, allocs);
    std::printf("  game, drawn whole  %8.3f ms\n", wholeMs);
    std::printf("  drawn whole under the task screen %8.3f ms, the pause screen %8.3f ms\n", taskWholeMs, pauseWholeMs);
    if (raw.ms > 0) {
        double ratio = retainedMs / raw.ms;
        std::printf("  raw SDL            %8.3f ms\n", raw.ms);
        std::printf("  ratio retained/raw %8.2f   (%s %.1fx)\n", ratio, ratio <= kTarget ? "ok" : "over", kTarget);
        std::printf("  ratio whole/raw    %8.2f\n", wholeMs / raw.ms);
        std::printf("  peak RSS: game %ld KiB, raw %ld KiB\n", usage.ru_maxrss, raw.rssKb);
    }
    return 0;
}
