// The application core's hot paths: a manager lookup, a message dispatch, and one pass of the
// per-frame functions and of the timers. Each reports its heap allocations per operation
// ("allocs/op"); in steady state every one of them must be 0. Last, the dispatch target's line.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <memory>
#include <vector>

#include "basic/core/game_manager.h"
#include "basic/core/manager_internal.h"
#include "basic/core/message_manager.h"
#include "basic/core/time_manager.h"
#include "basic/core/update_manager.h"
#include "basic/module.h"
#include "engine/log/log.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "support/alloc_counter.h"

namespace {

using namespace QORVA::Basic;

// Two game-side managers, so the registry holds eight as in the game.
class FirstBenchMgr : public ManagerBase {
public:
    static void Describe(engine::ClassBuilder<FirstBenchMgr>& c) {
        c.Base<ManagerBase>();
        c.DefaultFactory<ManagerBase>();
    }

private:
    friend class engine::FactoryAccess;  // the default factory
    FirstBenchMgr() = default;
};

class SecondBenchMgr : public ManagerBase {
public:
    static void Describe(engine::ClassBuilder<SecondBenchMgr>& c) {
        c.Base<ManagerBase>();
        c.DefaultFactory<ManagerBase>();
    }

private:
    friend class engine::FactoryAccess;  // the default factory
    SecondBenchMgr() = default;
};

GameManager* g_root = nullptr;

// Measures allocations across the timed loop and reports them per iteration.
class AllocScope {
public:
    explicit AllocScope(benchmark::State& state) : state_(state), start_(bench::AllocationCount()) {}
    ~AllocScope() {
        double perOp = double(bench::AllocationCount() - start_) / double(state_.iterations());
        state_.counters["allocs/op"] = benchmark::Counter(perOp);
    }

private:
    benchmark::State& state_;
    uint64_t start_;
};

void BM_GetManager_Last(benchmark::State& state) {
    AllocScope allocs(state);
    for (auto _ : state) benchmark::DoNotOptimize(&g_root->GetManager<SecondBenchMgr>());
}
BENCHMARK(BM_GetManager_Last);

void BM_GetManager_TimeManager(benchmark::State& state) {
    AllocScope allocs(state);
    for (auto _ : state) benchmark::DoNotOptimize(&g_root->GetManager<TimeManager>());
}
BENCHMARK(BM_GetManager_TimeManager);

// range(0) subscribers of "LevelCorrectCount"; range(1) 1: through a topic (as the level sends
// its counters), 0: by name. Target for one subscriber through a topic: 5 ns.
void BM_DispatchMsg2(benchmark::State& state) {
    auto& bus = g_root->GetManager<MessageManager>();
    const int subscribers = int(state.range(0));
    const bool byTopic = state.range(1) != 0;
    int sum = 0;
    std::vector<std::unique_ptr<MsgAct2<int, int>>> subs;
    for (int i = 0; i < subscribers; ++i) {
        subs.push_back(
            std::make_unique<MsgAct2<int, int>>("LevelCorrectCount", [&sum](int a, int b) { sum += a + b; }));
        bus.AddMsg(subs.back().get());
    }
    MessageTopic topic("LevelCorrectCount");
    {
        AllocScope allocs(state);
        int n = 0;
        if (byTopic)
            for (auto _ : state) {
                bus.DispatchMsg2<int, int>(topic, ++n, 10);
                benchmark::ClobberMemory();
            }
        else
            for (auto _ : state) {
                bus.DispatchMsg2<int, int>("LevelCorrectCount", ++n, 10);
                benchmark::ClobberMemory();
            }
    }
    benchmark::DoNotOptimize(sum);
    state.counters["ns/subscriber"] = benchmark::Counter(double(state.iterations()) * subscribers,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    for (auto& s : subs) bus.RemoveMsg(s.get());
}
BENCHMARK(BM_DispatchMsg2)->ArgNames({"subs", "topic"})->ArgsProduct({{1, 100}, {1, 0}});

void BM_UpdateManagerPass(benchmark::State& state) {
    auto& updates = g_root->GetManager<UpdateManager>();
    detail::ManagerAccess::Clear(updates);
    detail::ManagerAccess::Init(updates);
    int calls = 0;
    for (int i = 0; i < state.range(0); ++i)
        updates.AddUpdate([&calls] {
            ++calls;
            return false;
        });
    {
        AllocScope allocs(state);
        for (auto _ : state) updates.IUpdate();
    }
    benchmark::DoNotOptimize(calls);
    detail::ManagerAccess::Clear(updates);
    detail::ManagerAccess::Init(updates);
}
BENCHMARK(BM_UpdateManagerPass)->Arg(1000);

// range(1) 0: every timer waits (the usual case: dialog lines, scene loads); 1: every timer
// fires on every pass.
void BM_TimeManagerPass(benchmark::State& state) {
    auto& timers = g_root->GetManager<TimeManager>();
    detail::ManagerAccess::Clear(timers);
    detail::ManagerAccess::Init(timers);
    const bool firing = state.range(1) != 0;
    int runs = 0;
    for (int i = 0; i < state.range(0); ++i)
        timers.AddTimeCallback([&runs] { ++runs; }, firing ? 0.0f : 1e30f, firing ? INT_MAX : 1, 0.0f, false);
    {
        AllocScope allocs(state);
        for (auto _ : state) timers.IUpdate();
    }
    benchmark::DoNotOptimize(runs);
    detail::ManagerAccess::Clear(timers);
    detail::ManagerAccess::Init(timers);
}
BENCHMARK(BM_TimeManagerPass)->Args({1000, 0})->Args({1000, 1});

// The dispatch target, read as the median of five timed runs of 20 million dispatches.
void PrintDispatchSummary() {
    auto& bus = g_root->GetManager<MessageManager>();
    int sum = 0;
    MsgAct2<int, int> sub("LevelCorrectCount", [&sum](int a, int b) { sum += a + b; });
    bus.AddMsg(&sub);
    MessageTopic topic("LevelCorrectCount");
    constexpr int kDispatches = 20'000'000;
    std::vector<double> runs;
    for (int run = 0; run < 5; ++run) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kDispatches; ++i) {
            bus.DispatchMsg2<int, int>(topic, i, 10);
            benchmark::ClobberMemory();
        }
        runs.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() /
                       kDispatches);
    }
    bus.RemoveMsg(&sub);
    benchmark::DoNotOptimize(sum);
    std::sort(runs.begin(), runs.end());
    std::printf("\none-subscriber dispatch through a topic: %.2f ns (median of 5, %.2f-%.2f; target 5 ns): %s\n",
                runs[2], runs[0], runs[4], runs[2] <= 5.0 ? "ok" : "over");
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetEchoToStderr(false);
    RegisterModule();
    engine::Module& m = engine::Module::Define("Bench-Module");
    m.Add<FirstBenchMgr>("FirstBenchMgr");
    m.Add<SecondBenchMgr>("SecondBenchMgr");

    engine::World world;
    engine::FixedStepClock clock;
    g_root = &GameManager::Instance();
    world.RunFrame(clock);  // the root's first frame: the six framework managers
    g_root->AddManagerNoQORVA<FirstBenchMgr>(true);
    g_root->AddManagerNoQORVA<SecondBenchMgr>(true);
    world.RunFrame(clock);  // a frame time for the timers to count with

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintDispatchSummary();
    return 0;
}
