// cabinet-catch: parses the command line, sets up the world and runs the frame loop.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "engine/automation/trace.h"
#include "engine/log/log.h"
#include "engine/platform/screen.h"
#include "engine/random/random.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "game/gameplay/game_start.h"
#include "game/module.h"

namespace {

constexpr const char* kVersion = "0.1.0";

// The first scene: until scenes are loaded from files it is made here.
void BuildScene(engine::World& world, const engine::Scene& scene) {
    if (scene.buildIndex == 0) {
        const engine::ClassInfo* info = engine::FindClass<GameStart>();
        world.CreateObject("GameStart").AddComponent(info->Create<engine::Component>());
    }
}

int Run(const Options& options) {
    uint64_t seed = options.seed ? *options.seed : engine::Random::DrawSeed();
    engine::Random::Seed(seed);
    if (!options.trace.empty() && !engine::Trace::Open(options.trace)) {
        std::fprintf(stderr, "cabinet-catch: cannot write the trace to '%s'\n", options.trace.c_str());
        return 1;
    }
    engine::Trace::Write("start", {{"seed", seed}, {"version", kVersion},
                                   {"size", {options.width, options.height}}});
    engine::Screen::ReportSize(options.width, options.height);

    RegisterGameplayModule();
    std::unique_ptr<engine::Clock> clock;
    if (options.headless) clock = std::make_unique<engine::FixedStepClock>(1.0 / options.fps);
    else clock = std::make_unique<engine::RealClock>();

    std::string reason = "end";
    {
        engine::World world;
        world.SetBuildScenes({"Start"});
        world.SetSceneBuilder(BuildScene);
        world.LoadScene(0);
        for (;;) {
            if (options.frames && engine::Time::FrameCount() >= *options.frames) {
                reason = "frames";
                break;
            }
            if (options.seconds && engine::Time::UnscaledTime() >= *options.seconds - 1e-9) {
                reason = "seconds";
                break;
            }
            world.RunFrame(*clock);
            if (world.QuitRequested()) {
                reason = world.QuitReason();
                break;
            }
        }
    }
    engine::Trace::Write("quit", {{"reason", reason}});
    engine::Trace::Close();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    auto parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (auto* error = std::get_if<ParseError>(&parsed)) {
        std::fprintf(stderr, "cabinet-catch: %s\n%s", error->message.c_str(), UsageText());
        return 2;
    }
    const Options& options = std::get<Options>(parsed);
    if (options.help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    if (!options.headless) {
        std::fprintf(stderr, "cabinet-catch: there is no window yet; run with --headless\n");
        return 1;
    }
    try {
        return Run(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cabinet-catch: %s\n", e.what());
        return 1;
    }
}
