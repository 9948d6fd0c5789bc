#include "app/frame_loop.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "basic/debug/debugger2.h"
#include "engine/assets/scene_files.h"
#include "engine/audio/audio.h"
#include "engine/automation/input_recorder.h"
#include "engine/automation/script_runner.h"
#include "engine/gui/gui_pass.h"
#include "engine/host/backends/sim/sim_overlay.h"
#include "engine/host/host_bridge.h"
#include "engine/input/input_system.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "engine/random/random.h"
#include "engine/render/render_system.h"
#include "engine/render/video_output.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "engine/trace/trace.h"
#include "engine/ui/canvas_pass.h"
#include "game/ads/ad_empty.h"
#include "game/autoplay/autoplay_bot.h"
#include "game/autoplay/human_player.h"
#include "game/gameplay/game_start.h"
#include "game/module.h"

namespace {

constexpr const char* kVersion = "0.1.0";

// The first output of the run that failed, or empty: a script command that could not do what it
// asked, a trace or a recording that could not be written.
std::string RunFailure(const engine::ScriptRunner* runner, const std::string& scriptPath,
                       const engine::InputRecorder* recorder) {
    if (runner && !runner->Failure().empty()) return scriptPath + ": " + runner->Failure();
    if (!engine::Trace::Error().empty()) return "the trace: " + engine::Trace::Error();
    if (recorder && !recorder->Error().empty()) return "the recording: " + recorder->Error();
    return {};
}

}  // namespace

int RunGame(const Options& options, engine::Script script, const std::function<void()>& installHost) {
    uint64_t seed = options.seed ? *options.seed : engine::Random::DrawSeed();
    engine::Random::Seed(seed);
    if (!options.trace.empty() && !engine::Trace::Open(options.trace)) {
        std::fprintf(stderr, "cabinet-catch: cannot write the trace to '%s': %s\n", options.trace.c_str(),
                     engine::Trace::Error().c_str());
        return 1;
    }
    engine::Trace::Write(
        "start",
        {{"seed", seed},
         {"version", kVersion},
         {"size", {options.width, options.height}},
         {"safeArea", {options.safeArea.left, options.safeArea.top, options.safeArea.right, options.safeArea.bottom}}});
    engine::Screen::ReportSize(options.width, options.height);
    engine::Screen::SetSafeAreaInsets(options.safeArea);
    engine::Application::SetInfo({.productName = "Cabinet Catch", .version = kVersion});

    RegisterGameplayModule();
    std::unique_ptr<engine::Clock> clock;
    if (options.headless) clock = std::make_unique<engine::FixedStepClock>(1.0 / options.fps);
    else clock = std::make_unique<engine::RealClock>();

    // Installed before the first scene: the game reads the host's platform as it starts.
    installHost();
    // Read by the advertising front as it wakes and starts in the first scene.
    AdEmpty::SetCommandLine(options.ads, options.keepLog);
    GameStart::SetFirstLevel(options.level);
    std::string reason = "end";
    // What made the run untrue (an output that could not be written); reported once it ends.
    std::string failure;
    auto video = options.headless ? engine::VideoOutput::OpenHeadless(options.width, options.height)
                                  : engine::VideoOutput::OpenWindow(options.width, options.height, "Cabinet Catch");
    engine::Trace::Write("video", {{"driver", engine::VideoOutput::DriverName()},
                                   {"renderer", video->RendererName()},
                                   {"accelerated", video->Accelerated()}});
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
            failure = RunFailure(runner ? &*runner : nullptr, options.script, recorder ? &*recorder : nullptr);
            if (!failure.empty()) {
                reason = "error";
                break;
            }
            if (world.QuitRequested()) {
                reason = world.QuitReason();
                break;
            }
        }
        if (recorder && !recorder->Close() && failure.empty()) failure = "the recording: " + recorder->Error();
    }
    engine::Audio::Close();
    engine::HostBridge::Reset();
    engine::Trace::Write("quit", {{"reason", reason}});
    if (!engine::Trace::Close() && failure.empty()) failure = "the trace: " + engine::Trace::Error();
    if (!failure.empty()) {
        std::fprintf(stderr, "cabinet-catch: %s\n", failure.c_str());
        return 1;
    }
    return 0;
}
