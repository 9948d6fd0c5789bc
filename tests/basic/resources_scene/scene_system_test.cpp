// Scene switching through SceneSystem on two small scene files: immediate and delayed switches,
// single-mode destruction with survivors, the loading panel, time scale and pause, unknown scenes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "basic/core/game_manager.h"
#include "basic/module.h"
#include "basic/resources/global_system.h"
#include "basic/resources/scene_system.h"
#include "basic/ui/bind_ui_panel_attribute.h"
#include "basic/ui/ui_manager.h"
#include "engine/assets/resource_store.h"
#include "engine/assets/scene_files.h"
#include "engine/log/log.h"
#include "engine/time/time.h"
#include "tests/support/world_fixture.h"

namespace {

using QORVA::Basic::GameManager;
using QORVA::Basic::SceneSystem;
using QORVA::Basic::UIManager;

class LoadPanel : public QORVA::Basic::UIPanel {
public:
    static void Describe(engine::ClassBuilder<LoadPanel>& c) {
        c.Base<QORVA::Basic::UIPanel>();
        c.Annotate<QORVA::Basic::BindUIPanelAttribute>(QORVA::Basic::UIPanelLayerType::TOP,
                                                       QORVA::Basic::GLOBAL_SYSTEM::PATH_PANEL_LOAD);
        // The lambda receives path, layer and rect in the order of the template arguments and
        // hands back the finished panel as its base type.
        c.Factory<QORVA::Basic::UIPanel, std::string, QORVA::Basic::UIPanelLayerType, engine::RectTransform*>(
            [](std::string p, QORVA::Basic::UIPanelLayerType t, engine::RectTransform* r) {
                return Completed(std::unique_ptr<LoadPanel>(new LoadPanel(std::move(p), t, r)));
            });
    }

private:
    using UIPanel::UIPanel;
};

// The static's initializer runs once per process, so each test may call this and the modules are
// still defined a single time.
void RegisterTestModules() {
    static bool done = [] {
        QORVA::Basic::RegisterModule();
        engine::Module::Define("Test-Scenes-Panels").Add<LoadPanel>("LoadPanel");
        engine::Module::Define("Test-Scenes-Empty");
        return true;
    }();
    (void)done;
}

class SceneSystemTest : public test::WorldTest {
protected:
    // A quarter second is exact in binary, so 6 x 0.25 adds up to 1.5 without rounding, and the
    // tests can say which frame ends the pause.
    SceneSystemTest() : WorldTest(0.25) {}  // six frames are the loading pause, exactly
    // The order matters: SceneSystem keeps its names in static state that outlives a test, so it
    // is reset first, and the resource root and scene files must be in place before Menu is
    // loaded.
    void SetUp() override {
        WorldTest::SetUp();
        RegisterTestModules();
        SceneSystem::Reset();
        engine::ResourceStore::Instance().AddRoot(CC_TEST_DATA_DIR "/resources");
        engine::SceneFiles::Use(world, CC_TEST_DATA_DIR "/Scenes");
        // Loaded through the world and not through SceneSystem, so CurSceneName is still empty
        // when a test begins.
        world.LoadScene("Menu");
        GameManager::Instance();
        RunFrames();  // the root's first frame: managers made, UI root built
    }
    // Scene names, time settings, resource roots and log echo are shared by the process, so each
    // is put back here; a test that fails while time is stopped would otherwise stall the next
    // one.
    void TearDown() override {
        SceneSystem::Reset();
        WorldTest::TearDown();
        engine::Time::Reset();
        engine::ResourceStore::Instance().ResetRoots();
        engine::Log::SetEchoToStderr(true);
    }
    bool Has(const char* name) const { return world.Find(name) != nullptr; }
    // Usable only after the frame run in SetUp, which is when the managers are made.
    UIManager& UI() { return GameManager::Instance().GetManager<UIManager>(); }
};

TEST_F(SceneSystemTest, LoadSceneSwitchesAtOnceKeepingSurvivorsAndSweepsAssets) {
    engine::SceneObject& keeper = world.CreateObject("Keeper");
    keeper.SetSurvivesSceneLoads(true);
    GameManager* root = &GameManager::Instance();
    // These two counts are taken beforehand because only the difference matters: the managers must
    // stay the same and one task must be added.
    const size_t managers = root->ManagerCount();
    const size_t tasksBefore = world.Tasks().Count();

    int runs = 0;
    std::string curInside, nextInside;
    // The names are copied inside the callback because checks after the call could not tell
    // whether they changed before or after it ran.
    SceneSystem::LoadScene("Play", [&] {
        ++runs;
        curInside = SceneSystem::CurSceneName();
        nextInside = SceneSystem::NextSceneName();
    });

    EXPECT_EQ(SceneSystem::CurSceneName(), "Play");
    EXPECT_EQ(SceneSystem::NextSceneName(), "");
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(curInside, "Play") << "the names move before the callback runs";
    EXPECT_EQ(nextInside, "");
    EXPECT_EQ(SceneSystem::GetCurScene().name, "Play");
    // Play has build index 1 and Menu 0, which the tests that load by index rely on.
    EXPECT_EQ(SceneSystem::GetCurScene().buildIndex, 1);
    EXPECT_EQ(world.Tasks().Count(), tasksBefore + 1) << "the unused-asset sweep starts after the callback";

    RunFrames();  // the deferred destroys of the old scene
    EXPECT_TRUE(Has("Play-Field"));
    // These objects are looked for only after a frame, since the switch marks them for destruction
    // and the world removes them later.
    for (const char* gone : {"Menu-Backdrop", "Menu-Title", "Menu-Button"}) EXPECT_FALSE(Has(gone)) << gone;
    EXPECT_TRUE(Has("Keeper"));
    EXPECT_EQ(&GameManager::Instance(), root) << "the root object survives scene loads";
    EXPECT_EQ(root->ManagerCount(), managers);
    EXPECT_EQ(runs, 1);
}

TEST_F(SceneSystemTest, LoadSceneByBuildIndexAndReloadOfTheSameScene) {
    SceneSystem::LoadScene(1);
    EXPECT_EQ(SceneSystem::CurSceneName(), "Play");
    RunFrames();
    EXPECT_TRUE(Has("Play-Field"));

    // Two loads in one frame: the first scene's objects go with the second load as well, and
    // reloading the active scene leaves one fresh copy.
    SceneSystem::LoadScene(0);
    SceneSystem::LoadScene("Play");
    // One frame has to clear the first Play as well as the short-lived Menu, although neither load
    // had a frame of its own.
    RunFrames();
    EXPECT_TRUE(Has("Play-Field"));
    EXPECT_FALSE(Has("Menu-Backdrop"));
    EXPECT_EQ(SceneSystem::CurSceneName(), "Play");
    // The name lookup above would pass with two copies of Play-Field; the root count would not.
    EXPECT_EQ(world.RootCount(), 2u) << "one Play-Field and the root object";
}

// A failed load must leave no trace but its report: no callback, no change of names, no sweep task
// and no lost objects.
TEST_F(SceneSystemTest, UnknownSceneChangesNothingAndDoesNotReportASwitch) {
    SceneSystem::LoadScene("Play");
    RunFrames();
    // Whatever was reported so far is dropped, so the count at the end covers the three failing
    // loads alone.
    problems.clear();

    struct Case {
        const char* what;
        std::function<void(std::function<void()>)> load;
    };
    // Only 0 and 1 are valid indices here, so 7 lies past the end and -1 before the start.
    std::vector<Case> cases = {
        {"by name", [](auto f) { SceneSystem::LoadScene("Nowhere", std::move(f)); }},
        {"by index", [](auto f) { SceneSystem::LoadScene(7, std::move(f)); }},
        {"by negative index", [](auto f) { SceneSystem::LoadScene(-1, std::move(f)); }},
    };
    for (auto& c : cases) {
        int runs = 0;
        const size_t tasksBefore = world.Tasks().Count();
        c.load([&] { ++runs; });
        EXPECT_EQ(world.Tasks().Count(), tasksBefore) << c.what << ": no asset sweep";
        RunFrames();
        EXPECT_EQ(runs, 0) << c.what;
        EXPECT_EQ(SceneSystem::CurSceneName(), "Play") << c.what;
        EXPECT_EQ(SceneSystem::NextSceneName(), "") << c.what;
        EXPECT_TRUE(Has("Play-Field")) << c.what;
    }
    // One report for each case, in the order of the list, which is why entry 0 can be matched to
    // the name and entry 1 to index 7.
    ASSERT_EQ(problems.size(), cases.size());
    EXPECT_NE(problems[0].find("Nowhere"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("buildIndex=7"), std::string::npos) << problems[1];
}

TEST_F(SceneSystemTest, LoadWithLoadingPanelWaitsOnePointFiveSecondsOfGameTime) {
    // Discovery has to happen before the switch starts, because the panel is looked up by path at
    // that moment.
    UI().GetAllUIPanel("Test-Scenes-Panels");
    const size_t tasksBefore = world.Tasks().Count();
    int runs = 0;
    SceneSystem::LoadSceneWithShowLoadUI("Play", [&] { ++runs; });

    QORVA::Basic::UIPanel* top = UI().GetTopUIPanel();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top, UI().FindPanel("UI/Panel-Load"));
    // The target is named as coming from the start of the pause, while the current name stays
    // empty until the switch really runs.
    EXPECT_EQ(SceneSystem::NextSceneName(), "Play");
    EXPECT_EQ(SceneSystem::CurSceneName(), "");
    EXPECT_EQ(runs, 0);

    RunFrames(5);  // 1.25 s
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(SceneSystem::NextSceneName(), "Play");
    EXPECT_TRUE(Has("Menu-Button"));
    EXPECT_FALSE(Has("Play-Field"));

    RunFrames();  // 1.5 s: the switch runs; the old scene goes at the end of this frame
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(SceneSystem::CurSceneName(), "Play");
    EXPECT_EQ(SceneSystem::NextSceneName(), "");
    EXPECT_TRUE(Has("Play-Field"));
    EXPECT_FALSE(Has("Menu-Button"));
    EXPECT_EQ(UI().GetTopUIPanel(), top) << "the loading panel stays until the game pops it";
    // The switch's own task has ended by now, so an equal count also means that no sweep was
    // started in its place.
    EXPECT_EQ(world.Tasks().Count(), tasksBefore) << "no asset sweep on the delayed path";

    RunFrames(10);
    EXPECT_EQ(runs, 1) << "one run only";
}

// GetAllUIPanel is left out here, so nothing is bound to the loading path. The pause still takes
// its six frames and the switch still runs.
TEST_F(SceneSystemTest, LoadWithoutABoundLoadingPanelStillSwitches) {
    int runs = 0;
    SceneSystem::LoadSceneWithShowLoadUI("Play", [&] { ++runs; });
    EXPECT_EQ(UI().GetTopUIPanel(), nullptr);
    RunFrames(6);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(SceneSystem::CurSceneName(), "Play");
    EXPECT_TRUE(Has("Play-Field"));
}

TEST_F(SceneSystemTest, LoadingPauseCountsScaledTimeAndStandsStillWhileTheRootIsPaused) {
    struct Case {
        const char* what;
        std::function<void()> hold, release;
    };
    // Each case stops the pause in its own way and must undo it, since the second case runs in the
    // same world as the first.
    std::vector<Case> cases = {
        {"time scale 0", [] { engine::Time::SetTimeScale(0.0f); }, [] { engine::Time::SetTimeScale(1.0f); }},
        {"root paused", [] { GameManager::Instance().PauseGame(true); },
         [] { GameManager::Instance().PauseGame(false); }},
    };
    for (auto& c : cases) {
        // Returns to Menu at once, because the previous round ended in Play.
        SceneSystem::LoadScene("Menu");
        RunFrames();
        int runs = 0;
        SceneSystem::LoadSceneWithShowLoadUI("Play", [&] { ++runs; });
        RunFrames(2);  // 0.5 s counted
        c.hold();
        // Forty frames would be 10 s, far past the 1.5 s pause, if held time were counted.
        RunFrames(40);
        EXPECT_EQ(runs, 0) << c.what;
        EXPECT_EQ(SceneSystem::NextSceneName(), "Play") << c.what;
        c.release();
        // The 0.5 s from before the hold still counts: three more frames make 1.25 s, and the
        // single frame after them reaches 1.5 s.
        RunFrames(3);
        EXPECT_EQ(runs, 0) << c.what;
        RunFrames();
        EXPECT_EQ(runs, 1) << c.what;
        EXPECT_EQ(SceneSystem::CurSceneName(), "Play") << c.what;
    }

    // At half speed the pause lasts twice as long.
    SceneSystem::LoadScene("Menu");
    // Each frame now counts 0.125 s, so 11 frames give 1.375 s and the twelfth gives 1.5 s.
    engine::Time::SetTimeScale(0.5f);
    int runs = 0;
    SceneSystem::LoadSceneWithShowLoadUI("Play", [&] { ++runs; });
    RunFrames(11);
    EXPECT_EQ(runs, 0);
    RunFrames();
    EXPECT_EQ(runs, 1);
    engine::Time::SetTimeScale(1.0f);
}

// The first switch starts at 0 s and is due at 1.5 s, the second starts at 0.5 s and is due at 2
// s. Each has to keep its own target, because the shared next name already says Menu when the
// first one lands.
TEST_F(SceneSystemTest, OverlappingSwitchesEachLoadTheirOwnScene) {
    std::vector<std::string> done;
    // The entry joins the expected scene with the one current at that moment, so a switch that
    // landed in the wrong scene would read Play:Menu.
    SceneSystem::LoadSceneWithShowLoadUI("Play", [&] { done.push_back("Play:" + SceneSystem::CurSceneName()); });
    RunFrames(2);  // 0.5 s later a second switch starts
    SceneSystem::LoadSceneWithShowLoadUI("Menu", [&] { done.push_back("Menu:" + SceneSystem::CurSceneName()); });
    EXPECT_EQ(SceneSystem::NextSceneName(), "Menu");

    RunFrames(4);  // 1.5 s after the first
    EXPECT_EQ(done, std::vector<std::string>{"Play:Play"});
    EXPECT_EQ(SceneSystem::CurSceneName(), "Play") << "the scene really loaded, not the newer switch's";
    EXPECT_EQ(SceneSystem::NextSceneName(), "Menu") << "the second switch is still under way";
    EXPECT_TRUE(Has("Play-Field"));

    RunFrames(2);  // 1.5 s after the second
    EXPECT_EQ(done, (std::vector<std::string>{"Play:Play", "Menu:Menu"}));
    EXPECT_EQ(SceneSystem::CurSceneName(), "Menu");
    EXPECT_EQ(SceneSystem::NextSceneName(), "");
    EXPECT_TRUE(Has("Menu-Button"));
    EXPECT_FALSE(Has("Play-Field"));

    // An immediate switch during a delayed one's pause leaves the delayed one named as coming.
    SceneSystem::LoadSceneWithShowLoadUI("Play", {});
    // The current name changes at once, but the pending Play is neither cancelled nor forgotten:
    // six frames later it takes over.
    SceneSystem::LoadScene("Menu");
    EXPECT_EQ(SceneSystem::CurSceneName(), "Menu");
    EXPECT_EQ(SceneSystem::NextSceneName(), "Play");
    RunFrames(6);
    EXPECT_EQ(SceneSystem::CurSceneName(), "Play");
    EXPECT_EQ(SceneSystem::NextSceneName(), "");
}

}  // namespace
