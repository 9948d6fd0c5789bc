#include "app/frame_loop.h"

#include <chrono>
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
#include "engine/platform/device.h"
#include "engine/platform/heap_trim.h"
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

// Taken while the program's statics are made, before main runs.
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The first output of the run that failed, or empty: a script command that could not do what it
// asked, a trace or a recording that could not be written.
std::string RunFailure(const engine::ScriptRunner* runner, const std::string& scriptPath,
                       const engine::InputRecorder* recorder) {
    if (runner && !runner->Failure().empty()) return scriptPath + ": " + runner->Failure();
    if (!engine::Trace::Error().empty()) return "the trace: " + engine::Trace::Error();
    if (recorder && !recorder->Error().empty()) return "the recording: " + recorder->Error();
    return {};
}

// What a run holds while it plays, in the order it is set up; it is taken down in the reverse
// order, before the sound output closes.
struct Playing {
    engine::World world;
    std::optional<engine::RenderSystem> render;
    std::optional<engine::GuiPass> gui;
    std::optional<engine::InputSystem> input;
    std::optional<engine::ScriptRunner> runner;
    std::optional<AutoplayBot> bot;
    std::optional<engine::InputRecorder> recorder;
};

}  // namespace

struct GameRun::Parts {
    Options options;
    std::unique_ptr<engine::Clock> clock;
    std::unique_ptr<engine::VideoOutput> video;
    std::optional<Playing> playing;
    std::string reason = "end";
    // What made the run untrue (an output that could not be written); reported once it ends.
    std::string failure;
    bool ended = false;
    std::optional<int> status;
};

GameRun::GameRun(const Options& options, engine::Script script, const std::function<void()>& installHost)
    : parts_(std::make_unique<Parts>()) {
    Parts& p = *parts_;
    p.options = options;
    uint64_t seed = options.seed ? *options.seed : engine::Random::DrawSeed();
    engine::Random::Seed(seed);
    if (!options.trace.empty() && !engine::Trace::Open(options.trace)) {
        std::fprintf(stderr, "cabinet-catch: cannot write the trace to '%s': %s\n", options.trace.c_str(),
                     engine::Trace::Error().c_str());
        p.ended = true;
        p.status = 1;
        return;
    }
    engine::Screen::ReportSize(options.width, options.height);
    engine::Screen::SetSafeAreaInsets(options.safeArea);
    // The output is opened first: the start event names the renderer it chose.
    p.video = options.headless
                  ? engine::VideoOutput::OpenHeadless(options.width, options.height)
                  : engine::VideoOutput::OpenWindow(options.width, options.height, "Cabinet Catch",
                                                    {.renderer = options.renderer, .vsync = options.vsync});
    engine::Trace::Write(
        "start",
        {{"seed", seed},
         {"version", kVersion},
         {"size", {options.width, options.height}},
         {"safeArea", {options.safeArea.left, options.safeArea.top, options.safeArea.right, options.safeArea.bottom}},
         {"device", engine::InstallationIdentifier()},
         {"renderer", p.video->Choice().software ? "software" : "accelerated"},
         {"rendererReason", p.video->Choice().reason}});
    engine::Trace::Write("video", {{"driver", engine::VideoOutput::DriverName()},
                                   {"renderer", p.video->RendererName()},
                                   {"accelerated", p.video->Accelerated()},
                                   {"rasteriser", p.video->Rasteriser()},
                                   {"acceleratedMs", p.video->AcceleratedMs()}});
    engine::Application::SetInfo({.productName = "Cabinet Catch", .version = kVersion});

    RegisterGameplayModule();
    if (options.headless) p.clock = std::make_unique<engine::FixedStepClock>(1.0 / options.fps);
    else p.clock = std::make_unique<engine::RealClock>();

    // Installed before the first scene: the game reads the host's platform as it starts.
    installHost();
    // Read by the advertising front as it wakes and starts in the first scene.
    AdEmpty::SetCommandLine(options.ads, options.keepLog);
    GameStart::SetFirstLevel(options.level);
    // The game's sounds are made at 22,050 samples a second: the output runs at that rate, so
    // nothing is resampled when a clip is first played.
    engine::Audio::Open({.dummy = options.headless, .frequency = 22050});
    Playing& play = p.playing.emplace();
    engine::World& world = play.world;
    auto& render = play.render.emplace(world, *p.video);
    engine::AddCanvasPass(render);
    // Over the canvases, and given the player's input before the input system.
    if (options.host == "sim") engine::ShowSimOverlay(world, render);
    play.gui.emplace(world, *p.video);
    auto& input = play.input.emplace(world, *p.video, !options.headless);
    if (!script.empty()) play.runner.emplace(world, input, render, std::move(script));
    // After the script runner: in a frame, scripted presses come before the bot's.
    if (options.autoplay == Options::Autoplay::Perfect) play.bot.emplace(world);
    // The human bot draws from its own generator, so the game's draws stay those of the seed.
    if (options.autoplay == Options::Autoplay::Human)
        play.bot.emplace(world, AutoplayBot::Settings{}, std::make_unique<HumanPlayer>(seed, HumanPlayer::Traits{}));
    if (!options.record.empty()) play.recorder.emplace(input, options.record);
    engine::HostBridge::Attach(world);
    engine::SceneFiles::Use(world, engine::SceneFiles::BuiltInDirectory());
    world.LoadScene(0);
    if (options.debugConsole)
        if (auto* console = world.FindComponent<QORVA::Basic::Debugger2>()) console->AllowDebugging = true;
}

GameRun::~GameRun() = default;

bool GameRun::Step() {
    Parts& p = *parts_;
    if (p.ended) return false;
    Playing& play = *p.playing;
    const Options& options = p.options;
    if (options.frames && engine::Time::FrameCount() >= *options.frames) p.reason = "frames";
    else if (options.seconds && engine::Time::UnscaledTime() >= *options.seconds - 1e-9) p.reason = "seconds";
    else {
        play.world.RunFrame(*p.clock);
        engine::HeapTrim::AfterFrame();
        // A window's start-up, for the benchmarks: from the program's start to its first frame
        // shown. Headless traces stay free of wall times, so a seed replays exactly.
        if (!options.headless && engine::Time::FrameCount() == 1)
            engine::Trace::Write("first-frame", {{"ms", MillisecondsSince(kProgramStart)}});
        p.failure = RunFailure(play.runner ? &*play.runner : nullptr, options.script,
                               play.recorder ? &*play.recorder : nullptr);
        if (!p.failure.empty()) p.reason = "error";
        else if (play.world.QuitRequested()) p.reason = play.world.QuitReason();
        else return true;
    }
    p.ended = true;
    return false;
}

int GameRun::Finish() {
    Parts& p = *parts_;
    if (p.status) return *p.status;
    p.ended = true;
    if (p.playing && p.playing->recorder && !p.playing->recorder->Close() && p.failure.empty())
        p.failure = "the recording: " + p.playing->recorder->Error();
    p.playing.reset();
    engine::Audio::Close();
    engine::HostBridge::Reset();
    engine::Trace::Write("quit", {{"reason", p.reason}});
    if (!engine::Trace::Close() && p.failure.empty()) p.failure = "the trace: " + engine::Trace::Error();
    p.status = 0;
    if (!p.failure.empty()) {
        std::fprintf(stderr, "cabinet-catch: %s\n", p.failure.c_str());
        p.status = 1;
    }
    return *p.status;
}

int RunGame(const Options& options, engine::Script script, const std::function<void()>& installHost) {
    GameRun run(options, std::move(script), installHost);
    while (run.Step()) {
    }
    return run.Finish();
}
