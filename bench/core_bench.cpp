// The application core's hot paths: a manager lookup, a message dispatch, and one pass of the
// per-frame functions and of the timers. Each reports its heap allocations per operation
// ("allocs/op"); in steady state every one of them must be 0.
#include <benchmark/benchmark.h>

#include <climits>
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

void BM_DispatchMsg2(benchmark::State& state) {
    auto& bus = g_root->GetManager<MessageManager>();
    const int subscribers = int(state.range(0));
    int sum = 0;
    std::vector<std::unique_ptr<MsgAct2<int, int>>> subs;
    for (int i = 0; i < subscribers; ++i) {
        subs.push_back(
            std::make_unique<MsgAct2<int, int>>("LevelCorrectCount", [&sum](int a, int b) { sum += a + b; }));
        bus.AddMsg(subs.back().get());
    }
    {
        AllocScope allocs(state);
        int n = 0;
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
BENCHMARK(BM_DispatchMsg2)->Arg(1)->Arg(100);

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
    return 0;
}
