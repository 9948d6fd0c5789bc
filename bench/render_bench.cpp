// The engine's frame cost on the demo scene (tests/engine/render/demo_scene.h): a headless
// 1920×1080 software-rendered frame with the world camera, sprites and the HUD canvas, compared
// with the same frame drawn by plain SDL calls (bench_raw_sdl_frame, run as a child process).
//
// Reports: ms per frame for both and their ratio, start-up to the first presented frame, peak
// resident memory, and heap allocations per frame once warm (the target is 0).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/log/log.h"
#include "engine/render/render_system.h"
#include "engine/render/video_output.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "engine/ui/canvas_pass.h"
#include "engine/ui/font_library.h"
#include "support/alloc_counter.h"
#include "tests/engine/render/demo_scene.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Setup {
    std::unique_ptr<engine::VideoOutput> video = engine::VideoOutput::OpenHeadless(1920, 1080);
    engine::World world;
    engine::RenderSystem render{world, *video};
    engine::FixedStepClock clock{1.0 / 60.0};
    demo::DemoScene demo;
    long long frame = 0;

    Setup() {
        engine::AddCanvasPass(render);
        demo = demo::BuildDemoScene(world);
    }
    void Frame() {
        demo.Tick(++frame);
        world.RunFrame(clock);
    }
};

Setup* g_setup = nullptr;

void BM_EngineFrame(benchmark::State& state) {
    Setup& s = *g_setup;
    for (int i = 0; i < 120; ++i) s.Frame();  // warm: every timer digit seen, textures made
    uint64_t before = bench::AllocationCount();
    for (auto _ : state) s.Frame();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(double(bench::AllocationCount() - before) / double(state.iterations()));
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

double MsPerFrame(Setup& s, int frames) {
    auto t0 = Clock::now();
    for (int i = 0; i < frames; ++i) s.Frame();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / frames;
}

}  // namespace

int main(int argc, char** argv) {
    auto start = Clock::now();
    engine::Log::SetEchoToStderr(false);
    Setup setup;
    setup.Frame();
    double startupMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    g_setup = &setup;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Same number of frames as the raw program, measured the same way.
    const int frames = 300;
    double engineMs = MsPerFrame(setup, frames);
    uint64_t before = bench::AllocationCount();
    MsPerFrame(setup, frames);
    double allocs = double(bench::AllocationCount() - before) / frames;
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);

    std::string raw = (std::filesystem::path(argv[0]).parent_path() / "bench_raw_sdl_frame").string();
    std::string command = "'" + raw + "' --frames " + std::to_string(frames) + " --font '" +
                          engine::FontLibrary::Instance().DefaultFile() + "'";
    double rawMs = 0, rawStartup = 0;
    long rawRss = 0;
    if (std::FILE* p = popen(command.c_str(), "r")) {
        if (std::fscanf(p, " {\"ms_per_frame\": %lf, \"startup_ms\": %lf, \"peak_rss_kb\": %ld}", &rawMs, &rawStartup,
                        &rawRss) != 3)
            rawMs = 0;
        pclose(p);
    }
    std::printf("\nrender summary (1920x1080 headless, %d frames)\n", frames);
    std::printf("  engine frame        %8.3f ms   (allocations per frame when warm: %.2f)\n", engineMs, allocs);
    if (rawMs > 0) {
        std::printf("  raw SDL frame       %8.3f ms\n", rawMs);
        std::printf("  ratio engine/raw    %8.2f\n", engineMs / rawMs);
        std::printf("  start-up to first frame: engine %.1f ms, raw %.1f ms\n", startupMs, rawStartup);
        std::printf("  peak RSS: engine %ld KiB, raw %ld KiB\n", usage.ru_maxrss, rawRss);
    } else {
        std::printf("  (the raw SDL program '%s' did not run)\n", raw.c_str());
        std::printf("  start-up to first frame: engine %.1f ms; peak RSS %ld KiB\n", startupMs, usage.ru_maxrss);
    }
    return 0;
}
