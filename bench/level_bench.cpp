// The steady-state frame of a level in play, headless and without drawing: the root object's
// manager pass (the pull of one captured girl, the timers, the bus), the level's clock, every
// girl's patrol step and animator, the camera glide, with a subscriber on each of the four
// level messages. Reported per frame: CPU time and heap allocations ("allocs/op", target 0),
// for 8 girls (the shipped level) and for 100 and 10,000 (generated copies of the shipped girl
// templates), with the growth fitted to N.
//
// Then two summaries: the growth (ns per girl at 10,000 girls over 1,000, target 1.5, the two
// sizes timed in turns in one run; bench/game_vs_raw.py reads it), and the allocations: the whole game on level 1 as a
// player has it (the first scene, the HUD with its typed dialog lines, drawing on a headless 1920x1080 target, the bot
// capturing girls), 10,000 frames of play counted for heap allocations against the target of 0 (and, with the malloc
// counter preloaded, for the C heap's allocations, the libraries' own included).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "basic/core/game_manager.h"
#include "basic/core/message_manager.h"
#include "basic/core/msg.h"
#include "engine/assets/scene_files.h"
#include "engine/audio/audio.h"
#include "engine/input/input_system.h"
#include "engine/render/render_system.h"
#include "engine/render/video_output.h"
#include "engine/ui/canvas_pass.h"
#include "game/ads/ad_empty.h"
#include "game/autoplay/autoplay_bot.h"
#include "engine/anim/animator.h"
#include "engine/assets/resource_store.h"
#include "engine/log/log.h"
#include "engine/platform/screen.h"
#include "engine/random/random.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "game/gameplay/box.h"
#include "game/gameplay/girl.h"
#include "game/gameplay/global_business.h"
#include "game/gameplay/level.h"
#include "game/gameplay/level_mgr.h"
#include "game/module.h"
#include "support/alloc_counter.h"

namespace {

using QORVA::Basic::GameManager;
namespace fs = std::filesystem;

constexpr int kShippedGirls = 8;

// A resource root holding `extra` more girl templates, copied from the shipped ones in turn,
// in a folder of this process: two benchmark runs at once would remove each other's otherwise.
fs::path ExtraGirlsRoot(int extra) {
    fs::path root =
        fs::temp_directory_path() / ("cc_level_bench_" + std::to_string(::getpid()) + "_" + std::to_string(extra));
    fs::remove_all(root);
    fs::create_directories(root / "Girls");
    const char* types[] = {"ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX", "SEVEN", "EIGHT"};
    std::vector<std::string> texts;
    for (const char* t : types) {
        std::ifstream in(fs::path(engine::ResourceStore::BuiltInRoot()) / "Girls" / (std::string(t) + ".json"));
        std::stringstream s;
        s << in.rdbuf();
        texts.push_back(s.str());
    }
    for (int i = 0; i < extra; ++i) {
        std::ofstream out(root / "Girls" / ("Copy_" + std::to_string(100000 + i) + ".json"));
        out << texts[size_t(i) % texts.size()];
    }
    return root;
}

// One level in play with `girls` girls, one of them being pulled into the current cabinet from
// far away (her animation, which would revive her, switched off), the rest walking.
class LevelInPlay {
public:
    explicit LevelInPlay(int girls) {
        if (girls > kShippedGirls) extraRoot_ = ExtraGirlsRoot(girls - kShippedGirls);
        auto& store = engine::ResourceStore::Instance();
        if (!extraRoot_.empty()) store.SetRoots({extraRoot_, engine::ResourceStore::BuiltInRoot()});
        else store.ResetRoots();

        world_ = std::make_unique<engine::World>();
        GameManager& root = GameManager::Instance();
        world_->RunFrame(clock_);  // the framework's managers
        root.AddManagerNoQORVA<LevelMgr>(true);
        Subscribe();

        LevelMgr& flow = root.GetManager<LevelMgr>();
        flow.EnterLevelByNumber(1);
        Level& level = *flow.CurLevel();
        level.LevelData.SuccessCondition.TimeLimit = 1e9f;  // the level never ends by time
        if (int(level.Girls().size()) != girls)
            throw std::runtime_error("expected " + std::to_string(girls) + " girls, made " +
                                     std::to_string(level.Girls().size()));
        flow.SetPauseInGame(false);

        Box& box = *level.Boxes()[size_t(level.IndexOfBoxCur())];
        Girl& pulled = *level.Girls()[0];
        engine::Vec3 at = box.GetTransform().Position();
        pulled.GetTransform().SetPosition({at.x + 0.5f, at.y, at.z});
        level.CaptureGirl();
        if (!pulled.IsCaptured()) throw std::runtime_error("the girl at the cabinet was not caught");
        pulled.Owner().GetComponent<engine::Animator>()->SetEnabled(false);
        pulled.GetTransform().SetPosition({at.x + 1e5f, at.y, at.z});

        Frames(600);  // past the opened cabinet's animation and the first dialog scheduling
    }
    ~LevelInPlay() {
        subscriptions_.clear();
        world_.reset();
        engine::ResourceStore::Instance().ResetRoots();
        if (!extraRoot_.empty()) fs::remove_all(extraRoot_);
    }

    void Frame() { world_->RunFrame(clock_); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    long long Received() const { return received_; }

private:
    void Subscribe() {
        auto& bus = GameManager::Instance().GetManager<QORVA::Basic::MessageManager>();
        auto add = [&](std::unique_ptr<QORVA::Basic::MsgBase> m) {
            bus.AddMsg(m.get());
            subscriptions_.push_back(std::move(m));
        };
        for (const char* name : {GLOABAL_BUSINESS::MESSAGE_CORRECTCOUNT, GLOABAL_BUSINESS::MESSAGE_MISTAKECOUNT})
            add(std::make_unique<QORVA::Basic::MsgAct2<int, int>>(name, [this](int, int) { ++received_; }));
        add(std::make_unique<QORVA::Basic::MsgAct2<float, float>>(GLOABAL_BUSINESS::MESSAGE_LEVELTIMEPASE,
                                                                  [this](float, float) { ++received_; }));
        add(std::make_unique<QORVA::Basic::MsgAct1<bool>>(GLOABAL_BUSINESS::MESSAGE_PAUSEINGAME,
                                                          [this](bool) { ++received_; }));
    }

    fs::path extraRoot_;
    std::unique_ptr<engine::World> world_;
    engine::FixedStepClock clock_{1.0 / 60.0};
    std::vector<std::unique_ptr<QORVA::Basic::MsgBase>> subscriptions_;
    long long received_ = 0;
};

// The scene of the benchmark running now; a new girl count replaces it (one world at a time).
// main drops the last one before the program's static objects go.
std::unique_ptr<LevelInPlay> g_scene;
int g_sceneGirls = -1;

LevelInPlay& SceneFor(int girls) {
    if (g_sceneGirls != girls) {
        g_scene.reset();
        g_scene = std::make_unique<LevelInPlay>(girls);
        g_sceneGirls = girls;
    }
    return *g_scene;
}

void BM_LevelFrame(benchmark::State& state) {
    const int girls = int(state.range(0));
    LevelInPlay& scene = SceneFor(girls);
    const long long received = scene.Received();
    const uint64_t allocsBefore = bench::AllocationCount();
    for (auto _ : state) scene.Frame();
    const double frames = double(state.iterations());
    state.counters["allocs/op"] = benchmark::Counter(double(bench::AllocationCount() - allocsBefore) / frames);
    state.counters["msgs/op"] = benchmark::Counter(double(scene.Received() - received) / frames);
    state.counters["ns/girl"] =
        benchmark::Counter(double(girls) * frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetComplexityN(girls);
}
BENCHMARK(BM_LevelFrame)
    ->Arg(8)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

// The game in play on level 1 with its limits raised so that it never ends: dialog lines come
// every 7 s, the bot captures girls right and wrong, the HUD follows. The allocations made while
// drawing (between the start of the render phase and the GUI phase) are counted apart.
class GameInPlay {
public:
    GameInPlay() {
        engine::AddCanvasPass(render_);
        drawEnd_ = world_.AddFrameHook(engine::FramePhase::Gui, [this] {
            drawing_ += bench::AllocationCount() - drawStartCount_;
            drawingMallocs_ += bench::MallocCount().value_or(0) - drawStartMallocs_;
        });
        engine::Audio::Open({.dummy = true, .frequency = 22050});
        AdEmpty::SetCommandLine(false, false);
        engine::SceneFiles::Use(world_, engine::SceneFiles::BuiltInDirectory());
        world_.LoadScene(0);
        for (int i = 0; i < 3; ++i) Frame();  // the entry object, the root's first frame, the start screen
        // The bot passes the start and task screens.
        for (int i = 0; i < 1200 && !Playing(); ++i) Frame();
        if (!Playing()) throw std::runtime_error("the bot did not reach level 1's play within 1200 frames");
        Level& level = *GameManager::Instance().GetManager<LevelMgr>().CurLevel();
        SuccessCondition& goal = level.LevelData.SuccessCondition;
        goal.TimeLimit = 1e7f;
        goal.NeedGirlCount = 1000000;
        goal.MistakeLimit = 1000000;
    }
    ~GameInPlay() {
        world_.RemoveFrameHook(drawStart_);
        world_.RemoveFrameHook(drawEnd_);
        engine::Audio::Close();
    }

    void Frame() { world_.RunFrame(clock_); }
    uint64_t DrawingAllocations() const { return drawing_; }
    uint64_t DrawingMallocs() const { return drawingMallocs_; }
    int Captures() const {
        Level* level = GameManager::Instance().GetManager<LevelMgr>().CurLevel();
        return level ? level->CorrectCur() + level->MistakeCur() : 0;
    }
    bool Playing() const {
        LevelMgr& flow = GameManager::Instance().GetManager<LevelMgr>();
        return flow.CurLevel() && !flow.PauseInGame() && flow.CurLevel()->GetLevelState() == ::LevelState::ACTING;
    }

private:
    std::unique_ptr<engine::VideoOutput> video_ = engine::VideoOutput::OpenHeadless(1920, 1080);
    engine::World world_;
    uint64_t drawStartCount_ = 0, drawStartMallocs_ = 0;
    uint64_t drawing_ = 0, drawingMallocs_ = 0;
    // Before the render system's own hook, so it sees the whole drawing.
    engine::World::HookId drawStart_ = world_.AddFrameHook(engine::FramePhase::Render, [this] {
        drawStartCount_ = bench::AllocationCount();
        drawStartMallocs_ = bench::MallocCount().value_or(0);
    });
    engine::World::HookId drawEnd_{};
    engine::RenderSystem render_{world_, *video_};
    engine::InputSystem input_{world_, *video_, false};
    AutoplayBot bot_{world_};
    engine::FixedStepClock clock_{1.0 / 60.0};
};

// The growth target: ns per girl per frame at 10,000 girls against 1,000, both measured in this
// run and interleaved. One world exists at a time, so each level plays in a worker process of
// its own (this program started again with --growth-worker N), and the two take turns: a batch
// of the one, then a batch of the other, the order swapped from pair to pair. A burst of load on
// the machine then lands on batches of both sizes alike, and the ratio is that of the two
// medians over many batches. A batch is as many girl-frames at either size (a whole number of
// the walking animation's 9-frame picture period, so that each holds as many full animator steps)
// and starts with one frame untimed, in which the worker takes its data back into the caches
// after its turn off the processor.
constexpr int kGrowthPairs = 31;
constexpr int kGrowthGirlFrames = 360000;
constexpr int kGrowthSmall = 1000, kGrowthLarge = 10000;

// The worker's side: builds the level, says "ready", then answers each number of frames read
// from stdin with the ns per girl and frame of that batch, until stdin ends.
int RunGrowthWorker(int girls) {
    LevelInPlay& scene = SceneFor(girls);
    std::printf("ready\n");
    std::fflush(stdout);
    int frames = 0;
    while (std::scanf("%d", &frames) == 1 && frames > 0) {
        scene.Frame();
        auto t0 = std::chrono::steady_clock::now();
        scene.Frames(frames);
        const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        std::printf("%.3f\n", ns / (double(frames) * girls));
        std::fflush(stdout);
    }
    g_scene.reset();
    return 0;
}

// The coordinator's handle on one worker process, talked to through two pipes.
class GrowthWorker {
public:
    explicit GrowthWorker(int girls) : girls_(girls) {
        int toChild[2], fromChild[2];
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) throw std::runtime_error("growth worker: pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
        for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]})
            posix_spawn_file_actions_addclose(&actions, fd);
        std::string count = std::to_string(girls);
        char exe[] = "/proc/self/exe", flag[] = "--growth-worker";
        char* args[] = {exe, flag, count.data(), nullptr};
        const int failed = posix_spawn(&pid_, exe, &actions, nullptr, args, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(toChild[0]);
        ::close(fromChild[1]);
        in_ = ::fdopen(toChild[1], "w");
        out_ = ::fdopen(fromChild[0], "r");
        if (failed != 0)
            throw std::runtime_error("growth worker: could not start " + std::string(exe) + ": " +
                                     std::strerror(failed));
        char line[16] = {};
        if (!std::fgets(line, sizeof line, out_) || std::string_view(line) != "ready\n")
            throw std::runtime_error("the " + count + "-girl growth worker ended before its level was ready");
    }
    ~GrowthWorker() {
        std::fclose(in_);
        std::fclose(out_);
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }
    GrowthWorker(const GrowthWorker&) = delete;
    GrowthWorker& operator=(const GrowthWorker&) = delete;

    // One batch of girl-frames: ns per girl and frame.
    double Batch() {
        std::fprintf(in_, "%d\n", kGrowthGirlFrames / girls_);
        std::fflush(in_);
        double ns = 0.0;
        if (std::fscanf(out_, "%lf", &ns) != 1)
            throw std::runtime_error("the " + std::to_string(girls_) + "-girl growth worker ended in a batch");
        return ns;
    }

private:
    int girls_;
    pid_t pid_ = -1;
    FILE* in_ = nullptr;
    FILE* out_ = nullptr;
};

void PrintLinearitySummary() {
    GrowthWorker small(kGrowthSmall), large(kGrowthLarge);
    std::vector<double> few, many;
    for (int pair = 0; pair < kGrowthPairs; ++pair) {
        if (pair % 2 == 0) {
            few.push_back(small.Batch());
            many.push_back(large.Batch());
        } else {
            many.push_back(large.Batch());
            few.push_back(small.Batch());
        }
    }
    // The median and the middle half of the batches.
    auto quartiles = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        auto at = [&](double q) { return v[size_t(q * double(v.size() - 1) + 0.5)]; };
        return std::array<double, 3>{at(0.25), at(0.5), at(0.75)};
    };
    const auto a = quartiles(few), b = quartiles(many);
    const double ratio = b[1] / a[1];
    std::printf("\nlevel frame growth (%d interleaved batches of %d girl-frames each; median, middle half):\n",
                kGrowthPairs, kGrowthGirlFrames);
    std::printf("  %.0f ns per girl at 10,000 girls (%.0f-%.0f), %.0f at 1,000 (%.0f-%.0f)\n", b[1], b[0], b[2], a[1],
                a[0], a[2]);
    std::printf("  10,000-girl per-girl cost / 1,000-girl: %.2f (target 1.5): %s\n", ratio,
                ratio <= 1.5 ? "ok" : "over");
}

void PrintAllocationSummary() {
    constexpr int kFrames = 10000;
    GameInPlay game;
    // Every screen, sound and cabinet met once: a cabinet makes its opened visual on its first opening.
    for (int i = 0; i < 3600; ++i) game.Frame();
    const int capturesBefore = game.Captures();
    const uint64_t drawingBefore = game.DrawingAllocations(), drawingMallocsBefore = game.DrawingMallocs();
    uint64_t allocations = 0;
    std::optional<uint64_t> mallocs;
    {
        bench::AllocationWatch watch;
        const uint64_t before = bench::AllocationCount();
        const std::optional<uint64_t> mallocsBefore = bench::MallocCount();
        for (int i = 0; i < kFrames; ++i) game.Frame();
        allocations = bench::AllocationCount() - before;
        if (mallocsBefore) mallocs = *bench::MallocCount() - *mallocsBefore;
    }
    const uint64_t drawing = game.DrawingAllocations() - drawingBefore;
    auto verdict = [](uint64_t n) { return n == 0 ? "ok" : "over"; };
    std::printf("\nlevel frame allocations (level 1 with HUD, drawing, dialog lines, the bot capturing)\n");
    std::printf("  %d frames, %d captures, %d s of play (target 0 for each)\n", kFrames,
                game.Captures() - capturesBefore, kFrames / 60);
    std::printf("  play (all but drawing): %llu: %s\n", static_cast<unsigned long long>(allocations - drawing),
                verdict(allocations - drawing));
    std::printf("  drawing:                %llu: %s\n", static_cast<unsigned long long>(drawing), verdict(drawing));
    std::printf("  whole frame:            %llu: %s\n", static_cast<unsigned long long>(allocations),
                verdict(allocations));
    // The libraries' own (SDL's surfaces and textures, SDL_ttf's glyphs) do not pass through
    // operator new: the preloaded malloc counter sees them, operator new's own included.
    if (mallocs) {
        const uint64_t drawingMallocs = game.DrawingMallocs() - drawingMallocsBefore;
        std::printf("  C heap (malloc), the libraries' own included: %llu, of which drawing %llu\n",
                    static_cast<unsigned long long>(*mallocs), static_cast<unsigned long long>(drawingMallocs));
    } else {
        std::printf("  C heap (malloc): not counted; preload build/lib/libcc_malloc_counter.so to count it\n");
    }
    if (!game.Playing()) std::printf("  (the level stopped being played during the count)\n");
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetEnabled(false);  // the game's info lines would dominate the frame
    engine::Random::Seed(1);
    engine::Screen::ReportSize(1920, 1080);
    RegisterGameplayModule();

    // --no-allocation-summary: the per-frame benchmarks only, without the two summaries (for
    // profiling them). --growth-only: the growth summary only (what bench/game_vs_raw.py reads).
    // --growth-worker N: one side of the growth summary (see RunGrowthWorker).
    bool benchmarks = true, growth = true, allocations = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg == "--growth-worker" && i + 1 < argc) return RunGrowthWorker(std::stoi(argv[i + 1]));
        if (arg == "--no-allocation-summary") growth = allocations = false;
        else if (arg == "--growth-only") benchmarks = allocations = false;
        else continue;
        for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
        --argc;
        --i;
    }
    if (benchmarks) {
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
        benchmark::RunSpecifiedBenchmarks();
        g_scene.reset();
        benchmark::Shutdown();
    }
    if (growth) PrintLinearitySummary();
    if (allocations) PrintAllocationSummary();
    return 0;
}
