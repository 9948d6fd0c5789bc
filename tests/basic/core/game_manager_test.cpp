// The root object: creation, discovery and order of the managers, the first and finish actions,
// registration errors, pause, clearing and destruction.
#include "basic/core/message_manager.h"
#include "basic/core/time_manager.h"
#include "basic/core/update_manager.h"
#include "basic/ui/ui_manager.h"
#include "core_fixture.h"
#include "engine/platform/screen.h"

namespace core_test {
namespace {

using QORVA::Basic::GameManager;
using QORVA::Basic::ManagerBase;
using QORVA::Basic::ManagerPriorityType;
using QORVA::Basic::MessageManager;
using QORVA::Basic::TimeManager;
using QORVA::Basic::UIManager;
using QORVA::Basic::UpdateManager;
using ::testing::ElementsAre;

// The text expected whenever no `TimeManager` is registered: before the root's first frame, after
// `Clear`, and on a fresh root. The class name after `T:` is the full dotted one.
constexpr const char* kNoTimeManager = "GetManager() is error! T:QORVA.Basic.TimeManager";

TEST_F(CoreTest, InstanceMakesOneRootThatSurvivesSceneLoadsAndHasNoManagersYet) {
    GameManager& root = GameManager::Instance();
    EXPECT_EQ(&GameManager::Instance(), &root);
    EXPECT_EQ(root.Owner().Name(), "GameManager");
    EXPECT_TRUE(root.Owner().SurvivesSceneLoads());
    EXPECT_EQ(world.Find("GameManager"), &root.Owner());
    // `Instance()` makes the object only. Managers are discovered in the root's first frame, so a
    // lookup made before that frame throws.
    EXPECT_EQ(root.ManagerCount(), 0u);
    EXPECT_EQ(ErrorOf([&] { root.GetManager<TimeManager>(); }), kNoTimeManager);

    world.SetBuildScenes({"A", "B"});
    RunFrames();
    // The load is followed by a frame so that the scene change can happen before the root is
    // checked. The same address and six managers show that the root was neither rebuilt nor filled
    // twice.
    world.LoadScene("B");
    RunFrames();
    EXPECT_EQ(&GameManager::Instance(), &root);
    EXPECT_EQ(root.ManagerCount(), 6u);
}

TEST_F(CoreTest, FirstFrameCreatesTheSixFrameworkManagersMessageManagerFirst) {
    GameManager& root = StartedRoot();
    EXPECT_EQ(root.ManagerCount(), 6u);
    // Every manager is a `ManagerBase`, so this lookup matches the very first entry of the
    // registry and thereby reveals the registration order.
    EXPECT_NE(dynamic_cast<MessageManager*>(&root.GetManager<ManagerBase>()), nullptr)
        << "the highest priority is registered first";
    for (ManagerBase* m :
         std::vector<ManagerBase*>{&root.GetManager<MessageManager>(), &root.GetManager<UpdateManager>(),
                                   &root.GetManager<TimeManager>(), &root.GetManager<UIManager>()})
        EXPECT_TRUE(m->isInit);
    EXPECT_THAT(infos, ::testing::Contains("获取QORVA-Basic内部程序集中全体继承ManagerBase类对象创建实例缓存个数:6"));
}

TEST_F(CoreTest, OnlyMessageManagerRaisesItsPriority) {
    GameManager& root = StartedRoot();
    const MessageManager& bus = root.GetManager<MessageManager>();
    EXPECT_EQ(bus.PriorityType(), ManagerPriorityType::TOP);
    // The qualified call bypasses the override and reads the value stored in the base. Code that
    // holds a `ManagerBase` must use the ordinary virtual call to see TOP.
    EXPECT_EQ(bus.ManagerBase::PriorityType(), ManagerPriorityType::BOT) << "the base storage is never written";
    EXPECT_EQ(root.GetManager<TimeManager>().PriorityType(), ManagerPriorityType::BOT);
}

TEST_F(CoreTest, ManagersUpdateInRegistrationOrderEveryFrame) {
    GameManager& root = GameManager::Instance();
    // The probe is added from the first action, after discovery, so it stands behind the six
    // framework managers and is updated last.
    root.AddFirstAct([&] { root.AddManagerNoQORVA<ProbeMgr>(true); }, {1920, 1080}, "Test-Module");
    RunFrames();
    auto& updates = root.GetManager<UpdateManager>();
    auto& timers = root.GetManager<TimeManager>();
    Journal order;
    // Returning false keeps the function registered, which is why it shows up in both frames.
    updates.AddUpdate([&] {
        order.push_back("update function");
        return false;
    });
    timers.AddTimeCallback([&] { order.push_back("timer"); }, 0, 2, 0, false);
    root.GetManager<ProbeMgr>().onUpdate = [&] { order.push_back("game manager"); };
    RunFrames(2);
    // Within a frame the order follows the registry: `UpdateManager` runs its functions,
    // `TimeManager` its timers, then the game's manager. Code that relies on a timer having fired
    // before its own `IUpdate` depends on this.
    EXPECT_THAT(order,
                ElementsAre("update function", "timer", "game manager", "update function", "timer", "game manager"));
}

TEST_F(CoreTest, SecondFirstActIsIgnored) {
    GameManager& root = GameManager::Instance();
    Journal ran;
    root.AddFirstAct([&] { ran.push_back("first"); }, {1920.9f, 1080.2f}, "Test-Module");
    // The second call is dropped whole. Its 1080x1920 would have given a portrait screen, so the
    // size and orientation checks below also prove that its resolution was not applied.
    root.AddFirstAct([&] { ran.push_back("second"); }, {1080, 1920}, "Other");
    RunFrames(2);
    EXPECT_THAT(ran, ElementsAre("first")) << "the first action runs once, on the root's first frame";
    EXPECT_EQ(engine::Screen::Width(), 1920) << "the resolution is truncated to whole pixels";
    EXPECT_EQ(engine::Screen::Height(), 1080);
    EXPECT_TRUE(engine::Screen::FullScreen());
    EXPECT_EQ(engine::Screen::Orientation(), engine::ScreenOrientation::LandscapeLeft);
}

// Only the first `AddFirstAct` on a root counts, so each case builds its own world and with it a
// new root. The square case gives Portrait, so the width must be strictly greater for landscape.
TEST(FirstActOrientation, WiderThanTallIsLandscapeOtherwisePortrait) {
    struct Case {
        engine::Vec2 resolution;
        engine::ScreenOrientation orientation;
    };
    engine::Log::SetEchoToStderr(false);
    RegisterTestModule();
    for (Case c : {Case{{1920, 1080}, engine::ScreenOrientation::LandscapeLeft},
                   Case{{1080, 1920}, engine::ScreenOrientation::Portrait},
                   Case{{1000, 1000}, engine::ScreenOrientation::Portrait}}) {
        engine::World world;
        engine::FixedStepClock clock;
        // `Screen` is global state that outlives each world. Setting a third orientation first
        // means that a result left over from the previous case cannot pass the check.
        engine::Screen::SetOrientation(engine::ScreenOrientation::AutoRotation);
        // A null action is accepted, and the resolution and orientation are still applied in the
        // frame that follows.
        GameManager::Instance().AddFirstAct(nullptr, c.resolution, "Test-Module");
        world.RunFrame(clock);
        EXPECT_EQ(engine::Screen::Orientation(), c.orientation) << c.resolution.x << "x" << c.resolution.y;
        EXPECT_EQ(engine::Screen::Width(), int(c.resolution.x));
    }
}

TEST_F(CoreTest, FinishActRunsOnceAfterEveryManagerIsCleared) {
    GameManager& root = GameManager::Instance();
    root.AddFirstAct([&] { root.AddManagerNoQORVA<ProbeMgr>(true); }, {1920, 1080}, "Test-Module");
    // The first finish action stays and the later one is dropped, as with first actions: only
    // "finish 1" reaches the journal.
    root.AddFinishAct([] { ManagerJournal().push_back("finish 1"); });
    root.AddFinishAct([] { ManagerJournal().push_back("finish 2"); });
    RunFrames();
    TakeJournal();
    root.Clear();
    // The finish action comes after `ClearData`, so it must not expect a working manager.
    EXPECT_THAT(TakeJournal(), ElementsAre("Probe.ClearData", "finish 1"));
    root.Clear();
    EXPECT_THAT(TakeJournal(), ElementsAre()) << "no managers and no finish action are left";
    EXPECT_EQ(root.ManagerCount(), 0u);
    EXPECT_EQ(ErrorOf([&] { root.GetManager<TimeManager>(); }), kNoTimeManager);
    // Built straight from its class description and never registered, so the empty registry has
    // nothing to match and `RemoveManager` throws.
    auto stray = engine::FindClass<ProbeMgr>()->Create<ManagerBase>();
    EXPECT_EQ(ErrorOf([&] { root.RemoveManager(*stray); }), "RemoveManager() is error!");
    RunFrames();
    EXPECT_THAT(TakeJournal(), ElementsAre()) << "a cleared root stays paused";
}

TEST_F(CoreTest, ClearRunsEveryManagersClearInRegistrationOrder) {
    GameManager& root = GameManager::Instance();
    root.AddFirstAct(
        [&] {
            root.AddManagerNoQORVA<ProbeMgr>(true);
            root.AddManagerNoQORVA<OtherProbeMgr>(true);
        },
        {1920, 1080}, "Test-Module");
    RunFrames();
    // `InitData` runs inside the add call, so both managers are initialised before either is
    // updated. The first action comes before that frame's manager pass, so both get their first
    // `IUpdate` in the same frame.
    EXPECT_THAT(TakeJournal(), ElementsAre("Probe.InitData", "Other.InitData", "Probe.IUpdate", "Other.IUpdate"))
        << "managers added by the first action are updated from the next manager pass";
    root.Clear();
    EXPECT_THAT(TakeJournal(), ElementsAre("Probe.ClearData", "Other.ClearData"));
    EXPECT_TRUE(root.IsPaused());
}

TEST_F(CoreTest, GetManagerFindsTheFirstManagerOfThatClassOrDerived) {
    GameManager& root = StartedRoot();
    // The derived manager is added first on purpose. A lookup that preferred the exact class would
    // return the second one, whereas this one takes the first entry that fits.
    root.AddManagerNoQORVA<OtherProbeMgr>(true);
    root.AddManagerNoQORVA<ProbeMgr>(true);
    ProbeMgr& found = root.GetManager<ProbeMgr>();
    EXPECT_NE(dynamic_cast<OtherProbeMgr*>(&found), nullptr);
    EXPECT_EQ(&root.GetManager<OtherProbeMgr>(), &found);
    EXPECT_EQ(root.ManagerCount(), 8u);
}

// Each registry change is followed by a lookup that was already made before it, so an answer
// remembered too long would show: first a miss that must turn into a hit, then a hit that must
// move to another manager, and finally a hit that must become a miss.
TEST_F(CoreTest, GetManagerSeesEveryRegistryChange) {
    GameManager& root = StartedRoot();
    EXPECT_EQ(ErrorOf([&] { root.GetManager<ProbeMgr>(); }), "GetManager() is error! T:ProbeMgr");
    root.AddManagerNoQORVA<OtherProbeMgr>(true);
    ProbeMgr* other = &root.GetManager<ProbeMgr>();
    root.AddManagerNoQORVA<ProbeMgr>(true);
    EXPECT_EQ(&root.GetManager<ProbeMgr>(), other) << "still the first one that is a ProbeMgr";
    root.RemoveManager(*other);
    ProbeMgr* plain = &root.GetManager<ProbeMgr>();
    // `other` has left the registry by now and is only compared as an address, not dereferenced.
    EXPECT_NE(plain, other);
    EXPECT_EQ(dynamic_cast<OtherProbeMgr*>(plain), nullptr);
    root.Clear();
    EXPECT_EQ(ErrorOf([&] { root.GetManager<ProbeMgr>(); }), "GetManager() is error! T:ProbeMgr");
    EXPECT_EQ(ErrorOf([&] { root.GetManager<TimeManager>(); }), kNoTimeManager);
}

TEST_F(CoreTest, AddManagerNoQORVARegistersAndLogsAGameManager) {
    GameManager& root = StartedRoot();
    // Drops the messages of discovery, so that the exact match below sees only the line logged by
    // the add.
    infos.clear();
    // With true, the manager is initialised within the call; no frame has to pass before `isInit`
    // is set.
    root.AddManagerNoQORVA<ProbeMgr>(true);
    EXPECT_TRUE(root.GetManager<ProbeMgr>().isInit);
    EXPECT_THAT(TakeJournal(), ElementsAre("Probe.InitData"));
    EXPECT_THAT(infos, ElementsAre("添加 Test-Module 外部程序集中继承ManagerBase类对象 : ProbeMgr"));

    // With false, nobody initialises the manager later, yet it is updated like the others. A
    // caller that passes false must therefore expect `IUpdate` to run without a preceding
    // `InitData`.
    root.AddManagerNoQORVA<OtherProbeMgr>(false);
    RunFrames(2);
    EXPECT_FALSE(root.GetManager<OtherProbeMgr>().isInit) << "Init runs only once, in the first frame";
    EXPECT_THAT(TakeJournal(), ElementsAre("Probe.IUpdate", "Other.IUpdate", "Probe.IUpdate", "Other.IUpdate"));
}

TEST_F(CoreTest, AddManagerNoQORVARefusesWhatItCannotAdd) {
    GameManager& root = StartedRoot();
    struct Case {
        std::function<void()> add;
        std::string message;
    };
    // Two refusals concern framework managers, which only discovery may add. The other two concern
    // classes the registry cannot build: one is described without a factory, the other is listed
    // by no module. That last one has no registered name, so the message falls back to `typeid`,
    // whose text depends on the compiler and is therefore computed here too.
    const Case cases[] = {
        {[&] { root.AddManagerNoQORVA<UIManager>(true); },
         "不允许添加QORVA-Basic内部程序集中的管理器脚本!  manager=QORVA.Basic.UIManager"},
        {[&] { root.AddManagerNoQORVA<TimeManager>(true); },
         "不允许添加QORVA-Basic内部程序集中的管理器脚本!  manager=QORVA.Basic.TimeManager"},
        {[&] { root.AddManagerNoQORVA<NoFactoryMgr>(true); }, "AddManager() is error! ClassName:NoFactoryMgr"},
        {[&] { root.AddManagerNoQORVA<StrayMgr>(true); },
         "AddManager() is error! ClassName:" + std::string(typeid(StrayMgr).name())},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorOf(c.add), c.message);
        // Checked after each case, so a refused add leaves no half-registered entry behind.
        EXPECT_EQ(root.ManagerCount(), 6u) << c.message;
    }
}

TEST_F(CoreTest, RemoveManagerClearsItAndTakesItOutOfEveryPass) {
    GameManager& root = StartedRoot();
    root.AddManagerNoQORVA<ProbeMgr>(true);
    root.AddManagerNoQORVA<OtherProbeMgr>(true);
    ProbeMgr& probe = root.GetManager<ProbeMgr>();
    TakeJournal();
    // `ClearData` runs inside this call, before the next frame, so the manager has let go of its
    // data when the call returns.
    root.RemoveManager(probe);  // the first ProbeMgr-derived one is the plain probe
    EXPECT_THAT(TakeJournal(), ElementsAre("Probe.ClearData"));
    EXPECT_EQ(root.ManagerCount(), 7u);
    RunFrames();
    EXPECT_THAT(TakeJournal(), ElementsAre("Other.IUpdate"));
    // The removed probe is not cleared a second time: only the manager still registered appears in
    // the journal.
    root.Clear();
    EXPECT_THAT(TakeJournal(), ElementsAre("Other.ClearData"));
}

TEST_F(CoreTest, RemoveManagerOfAStrangerFailsAndChangesNothing) {
    GameManager& root = StartedRoot();
    // Its class is known to the test module, but this object was never added. The throw comes
    // before any clearing, as the empty journal shows.
    auto stranger = engine::FindClass<ProbeMgr>()->Create<ManagerBase>();
    EXPECT_EQ(ErrorOf([&] { root.RemoveManager(*stranger); }), "RemoveManager() is error!");
    EXPECT_EQ(root.ManagerCount(), 6u);
    EXPECT_THAT(TakeJournal(), ElementsAre());
}

TEST_F(CoreTest, PauseStopsEveryManagerIncludingFunctionsAndTimers) {
    GameManager& root = StartedRoot();
    root.AddManagerNoQORVA<ProbeMgr>(true);
    int functionCalls = 0, timerRuns = 0;
    root.GetManager<UpdateManager>().AddUpdate([&] {
        ++functionCalls;
        return false;
    });
    // At 0.25 s a frame, the 0.5 s delay needs two running frames.
    root.GetManager<TimeManager>().AddTimeCallback([&] { ++timerRuns; }, 0.5f, 1, -1, false);
    TakeJournal();
    root.PauseGame(true);
    // Four frames make 1 s, twice the delay, so a timer that counted on during the pause would
    // have fired here or in the first frame after it.
    RunFrames(4);
    EXPECT_EQ(functionCalls, 0);
    EXPECT_EQ(timerRuns, 0);
    EXPECT_THAT(TakeJournal(), ElementsAre());
    root.PauseGame(false);
    // The timer has 0.25 s behind it after this frame and reaches 0.5 s in the next one, where it
    // fires.
    RunFrames();
    EXPECT_EQ(functionCalls, 1);
    EXPECT_EQ(timerRuns, 0) << "the paused frames did not count down the timer";
    RunFrames();
    EXPECT_EQ(timerRuns, 1);
}

TEST_F(CoreTest, ManagerExceptionEndsThatFramesPassOnly) {
    GameManager& root = StartedRoot();
    root.AddManagerNoQORVA<ProbeMgr>(true);
    root.AddManagerNoQORVA<OtherProbeMgr>(true);
    bool fail = true;
    root.GetManager<ProbeMgr>().onUpdate = [&] {
        // `std::exchange` returns the old flag and clears it in one step, so only the first update
        // throws.
        if (std::exchange(fail, false)) throw std::runtime_error("probe failed");
    };
    TakeJournal();
    problems.clear();
    RunFrames(2);
    // The first frame stops at the failing probe, which gives one entry; the second runs both
    // managers, which gives the other two. The exception is caught outside the manager loop, so a
    // throwing manager costs those behind it a frame but stays registered.
    EXPECT_THAT(TakeJournal(), ElementsAre("Probe.IUpdate", "Probe.IUpdate", "Other.IUpdate"))
        << "the managers after the failing one wait for the next frame";
    EXPECT_THAT(problems, ElementsAre("Update of GameManager failed: probe failed"));
}

TEST_F(CoreTest, ManagerPassWorksOnTheListAsItStoodWhenItBegan) {
    GameManager& root = StartedRoot();
    root.AddManagerNoQORVA<ProbeMgr>(true);
    auto& probe = root.GetManager<ProbeMgr>();
    // The flag lives in the closure, hence `mutable`; without it the manager would be added again
    // in the second frame.
    probe.onUpdate = [&, once = true]() mutable {
        if (!std::exchange(once, false)) return;
        root.AddManagerNoQORVA<OtherProbeMgr>(true);
    };
    TakeJournal();
    RunFrames(2);
    // `Other.InitData` comes straight after the probe's update because the add initialises at
    // once. Its first `IUpdate` has to wait for the second frame, since the first pass does not
    // see the new entry.
    EXPECT_THAT(TakeJournal(), ElementsAre("Probe.IUpdate", "Other.InitData", "Probe.IUpdate", "Other.IUpdate"));

    // Removed during a pass: still called in that pass (it began with it), gone from the next.
    probe.onUpdate = [&, once = true]() mutable {
        if (!std::exchange(once, false)) return;
        root.RemoveManager(root.GetManager<OtherProbeMgr>());
    };
    RunFrames(2);
    // `Other.IUpdate` follows `Other.ClearData` in the same pass. A manager that can be removed
    // during a pass must therefore withstand one update after being cleared.
    EXPECT_THAT(TakeJournal(), ElementsAre("Probe.IUpdate", "Other.ClearData", "Other.IUpdate", "Probe.IUpdate"));
}

TEST_F(CoreTest, DuplicateRootDestroysItselfAndLeavesTheRegisteredRootAlone) {
    GameManager& root = StartedRoot();
    root.AddManagerNoQORVA<ProbeMgr>(true);
    auto& duplicateObject = world.CreateObject("GameManager");
    // Built through the factory, this component bypasses `Instance()`, which would have returned
    // the existing root. The `Ref` shows later whether it is gone.
    engine::Ref<engine::Component> duplicate(
        &duplicateObject.AddComponent(engine::FindClass<GameManager>()->Create<engine::Component>()));
    TakeJournal();
    infos.clear();
    RunFrames();
    EXPECT_FALSE(duplicate) << "destroyed at the end of its first frame";
    EXPECT_EQ(&GameManager::Instance(), &root);
    // Six framework managers and the probe; the duplicate added none of its own.
    EXPECT_EQ(root.ManagerCount(), 7u);
    EXPECT_THAT(TakeJournal(), ElementsAre("Probe.IUpdate")) << "the duplicate never ran discovery";
    EXPECT_THAT(infos, ElementsAre()) << "nothing was cleared or destroyed";
    RunFrames();
    EXPECT_THAT(TakeJournal(), ElementsAre("Probe.IUpdate"));
}

TEST_F(CoreTest, DestroySelfClearsAndAFreshRootStartsEmpty) {
    GameManager& root = StartedRoot();
    root.AddManagerNoQORVA<ProbeMgr>(true);
    engine::Ref<GameManager> old(&root);
    TakeJournal();
    infos.clear();
    root.DestroySelf();
    // The managers are cleared during the call, before any frame runs, whereas the object itself
    // is checked for destruction only after the next frame.
    EXPECT_THAT(TakeJournal(), ElementsAre("Probe.ClearData"));
    EXPECT_THAT(infos, ElementsAre("触发DestroySelf函数"));
    RunFrames();
    EXPECT_FALSE(old);
    EXPECT_THAT(infos, ElementsAre("触发DestroySelf函数")) << "the forgotten root's destruction hook does nothing more";

    // The old root is already forgotten, so this makes another one, which starts like any new
    // root: empty now, with six managers after its first frame.
    GameManager& fresh = GameManager::Instance();
    EXPECT_EQ(fresh.ManagerCount(), 0u);
    EXPECT_EQ(ErrorOf([&] { fresh.GetManager<TimeManager>(); }), kNoTimeManager);
    RunFrames();
    EXPECT_EQ(fresh.ManagerCount(), 6u);
}

TEST_F(CoreTest, DestroyingTheRootObjectRunsDestroySelf) {
    GameManager& root = StartedRoot();
    root.AddManagerNoQORVA<ProbeMgr>(true);
    engine::Ref<GameManager> old(&root);
    TakeJournal();
    infos.clear();
    // This goes through the world instead of the root's own method, so the clearing depends on the
    // root's destruction hook calling `DestroySelf`.
    world.Destroy(root.Owner());
    RunFrames();
    // There is no `Probe.IUpdate` here: once its object is destroyed, the root gets no further
    // manager pass.
    EXPECT_THAT(TakeJournal(), ElementsAre("Probe.ClearData"));
    EXPECT_THAT(infos, ElementsAre("GameManager: the root object's destruction hook ran", "触发DestroySelf函数"));
    EXPECT_FALSE(old);
    EXPECT_EQ(GameManager::Instance().ManagerCount(), 0u) << "a fresh root";
}

TEST_F(CoreTest, ExitGameClearsAndAsksToQuit) {
    GameManager& root = StartedRoot();
    root.AddManagerNoQORVA<ProbeMgr>(true);
    TakeJournal();
    infos.clear();
    root.ExitGame();
    EXPECT_THAT(TakeJournal(), ElementsAre("Probe.ClearData"));
    EXPECT_THAT(infos, ElementsAre("ExitGame"));
    // `ExitGame` only leaves a request with the world. The root still answers on the next line,
    // but its managers are already cleared.
    EXPECT_TRUE(world.QuitRequested());
    EXPECT_EQ(root.ManagerCount(), 0u);
}

TEST_F(CoreTest, RootTasksKeepRunningWhileThePassIsPaused) {
    GameManager& root = StartedRoot();
    root.PauseGame(true);
    int steps = 0;
    // The counter is passed as an argument because a coroutine copies its parameters into its own
    // frame. A capture would live in the lambda object, which dies at the end of this statement
    // while the task goes on.
    root.StartTask([](int* n) -> engine::Task {
        for (;;) {
            ++*n;
            co_await engine::NextFrame();
        }
    }(&steps));
    RunFrames(3);
    // The task runs up to its first `co_await` when started, which counts 1, and each of the three
    // frames adds one more. The pause holds back the manager pass, not the root's tasks.
    EXPECT_EQ(steps, 4);
}

// Reaches for a manager when destroyed, as a component freed while the program quits may.
class LateUser : public engine::Component {
protected:
    // The lookup throws, so `AddUpdate` is not reached. The exception leaves this hook and is
    // caught and logged by the engine instead of ending the program.
    void OnDestroy() override {
        GameManager::Instance().GetManager<UpdateManager>().AddUpdate([] { return true; });
    }
};

TEST(RootShutdown, ComponentReachingForAManagerDuringShutdownGetsTheFrameworkError) {
    RegisterTestModule();
    engine::Log::SetEchoToStderr(false);
    std::vector<std::string> errors;
    // The subscription and `errors` are declared outside the block below, so they are still alive
    // while the world's destructor logs the failure.
    auto subscription = engine::Log::Subscribe([&](const engine::LogMessage& m) {
        if (m.level != engine::LogLevel::Info) errors.push_back(m.text);
    });
    {
        engine::World world;
        engine::FixedStepClock clock;
        // The root is created before the user object, which matters because the test needs the
        // root to be destroyed first.
        GameManager::Instance();
        world.CreateObject("User").AddComponent<LateUser>();
        world.RunFrame(clock);
    }  // the root goes first and forgets itself; the user then meets a fresh, empty root
    EXPECT_THAT(errors, ElementsAre("OnDestroy of User failed: GetManager() is error! T:QORVA.Basic.UpdateManager"));
}

TEST_F(CoreTest, InitTwiceRunsInitDataTwice) {
    auto probe = engine::FindClass<ProbeMgr>()->Create<ManagerBase>();
    // `Init` does not look at `isInit`, so every call runs `InitData` again, and an `InitData`
    // that acquires something must cope with being repeated. A single `Clear` resets the flag,
    // however many calls came before.
    QORVA::Basic::detail::ManagerAccess::Init(*probe);
    QORVA::Basic::detail::ManagerAccess::Init(*probe);
    EXPECT_TRUE(probe->isInit);
    QORVA::Basic::detail::ManagerAccess::Clear(*probe);
    EXPECT_FALSE(probe->isInit);
    EXPECT_THAT(TakeJournal(), ElementsAre("Probe.InitData", "Probe.InitData", "Probe.ClearData"));
}

}  // namespace
}  // namespace core_test
