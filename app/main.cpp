// cabinet-catch: parses the command line, sets up the world and runs the frame loop.
#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"
#include "basic/debug/debugger2.h"
#include "engine/assets/content_check.h"
#include "engine/assets/resource_store.h"
#include "engine/assets/scene_files.h"
#include "engine/audio/audio.h"
#include "engine/automation/input_recorder.h"
#include "engine/automation/script.h"
#include "engine/automation/script_runner.h"
#include "engine/trace/trace.h"
#include "engine/gui/gui_pass.h"
#include "engine/input/input_system.h"
#include "engine/host/desktop_host.h"
#include "engine/host/host_bridge.h"
#include "engine/host/backends/sim/sim_overlay.h"
#include "engine/log/log.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "engine/random/random.h"
#include "engine/render/render_system.h"
#include "engine/render/video_output.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "engine/ui/canvas_pass.h"
#include "game/ads/ad_empty.h"
#include "game/autoplay/autoplay_bot.h"
#include "game/autoplay/human_player.h"
#include "game/content_rules.h"
#include "game/gameplay/game_start.h"
#include "game/module.h"

namespace {

constexpr const char* kVersion = "0.1.0";

// Prints every problem of the shipped content on stdout, one a line; non-zero when there is any.
int CheckContent() {
    RegisterGameplayModule();
    RegisterGameContentRules(engine::SceneFiles::BuiltInDirectory());
    std::vector<std::string> problems = engine::ContentCheck::Run(engine::SceneFiles::BuiltInDirectory());
    for (auto& p : problems) std::printf("%s\n", p.c_str());
    std::fprintf(stderr, "cabinet-catch: content check: %zu problem(s)\n", problems.size());
    return problems.empty() ? 0 : 1;
}

int Run(const Options& options, engine::Script script) {
    uint64_t seed = options.seed ? *options.seed : engine::Random::DrawSeed();
    engine::Random::Seed(seed);
    if (!options.trace.empty() && !engine::Trace::Open(options.trace)) {
        std::fprintf(stderr, "cabinet-catch: cannot write the trace to '%s'\n", options.trace.c_str());
        return 1;
    }
    engine::Trace::Write("start", {{"seed", seed}, {"version", kVersion}, {"size", {options.width, options.height}}});
    engine::Screen::ReportSize(options.width, options.height);
    engine::Application::SetInfo({.productName = "Cabinet Catch", .version = kVersion});

    RegisterGameplayModule();
    std::unique_ptr<engine::Clock> clock;
    if (options.headless) clock = std::make_unique<engine::FixedStepClock>(1.0 / options.fps);
    else clock = std::make_unique<engine::RealClock>();

    // Installed before the first scene: the game reads the host's platform as it starts.
    engine::InstallDesktopHost(options.host, options.platform);
    // Read by the advertising front as it wakes and starts in the first scene.
    AdEmpty::SetCommandLine(options.ads, options.keepLog);
    GameStart::SetFirstLevel(options.level);
    std::string reason = "end";
    auto video = options.headless ? engine::VideoOutput::OpenHeadless(options.width, options.height)
                                  : engine::VideoOutput::OpenWindow(options.width, options.height, "Cabinet Catch");
    // The game's sounds are made at 22,050 samples a second: the output runs at that rate, so
    // nothing is resampled when a clip is first played.
    engine::Audio::Open({.dummy = options.headless, .frequency = 22050});
    {
        engine::World world;
        engine::RenderSystem render(world, *video);
        engine::AddCanvasPass(render);
        // Over the canvases, and given the player's input before the input system.
        if (options.host == "sim") engine::ShowSimOverlay(world, render);
        engine::GuiPass gui(world, *video);
        engine::InputSystem input(world, *video, !options.headless);
        std::optional<engine::ScriptRunner> runner;
        if (!script.empty()) runner.emplace(world, input, render, std::move(script));
        // After the script runner: in a frame, scripted presses come before the bot's.
        std::optional<AutoplayBot> bot;
        if (options.autoplay == Options::Autoplay::Perfect) bot.emplace(world);
        // The human bot draws from its own generator, so the game's draws stay those of the seed.
        if (options.autoplay == Options::Autoplay::Human)
            bot.emplace(world, AutoplayBot::Settings{}, std::make_unique<HumanPlayer>(seed, HumanPlayer::Traits{}));
        std::optional<engine::InputRecorder> recorder;
        if (!options.record.empty()) recorder.emplace(input, options.record);
        engine::HostBridge::Attach(world);
        engine::SceneFiles::Use(world, engine::SceneFiles::BuiltInDirectory());
        world.LoadScene(0);
        if (options.debugConsole)
            if (auto* console = world.FindComponent<QORVA::Basic::Debugger2>()) console->AllowDebugging = true;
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
    engine::Audio::Close();
    engine::HostBridge::Reset();
    engine::Trace::Write("quit", {{"reason", reason}});
    engine::Trace::Close();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef M_MMAP_THRESHOLD
    // Pictures come and go in buffers of megabytes. A fixed threshold keeps each such buffer in
    // pages of its own that go back to the system when it is freed; the allocator would
    // otherwise raise the threshold after the first free and keep later buffers on its heap.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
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
    // The pictures the build rasterised ahead are found before their SVG sources; the first root
    // given is searched before both.
    if (std::filesystem::is_directory(CC_COOKED_ROOT)) engine::ResourceStore::Instance().AddRoot(CC_COOKED_ROOT);
    for (auto it = options.resources.rbegin(); it != options.resources.rend(); ++it) {
        if (!std::filesystem::is_directory(*it)) {
            std::fprintf(stderr, "cabinet-catch: --resources: '%s' is not a folder\n", it->c_str());
            return 2;
        }
        engine::ResourceStore::Instance().AddRoot(*it);
    }
    if (options.checkContent) return CheckContent();
    if (!options.headless && !engine::VideoOutput::DisplayAvailable()) {
        std::fprintf(stderr, "cabinet-catch: no display found; use --headless to run without a window\n");
        return 1;
    }
    engine::Script script;
    if (!options.script.empty()) {
        auto loaded = engine::LoadScript(options.script);
        if (auto* e = std::get_if<engine::ScriptError>(&loaded)) {
            if (e->line > 0)
                std::fprintf(stderr, "cabinet-catch: %s:%d: %s\n", options.script.c_str(), e->line, e->message.c_str());
            else std::fprintf(stderr, "cabinet-catch: %s\n", e->message.c_str());
            return 2;
        }
        script = std::move(std::get<engine::Script>(loaded));
    }
    try {
        return Run(options, std::move(script));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cabinet-catch: %s\n", e.what());
        return 1;
    }
}
