// A world with the root object and its managers, a resource root with test panel templates, and
// the test module "Test-UI" whose panel classes record what they are told.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basic/core/game_manager.h"
#include "basic/module.h"
#include "basic/ui/ui_manager.h"
#include "engine/assets/resource_store.h"
#include "engine/log/log.h"
#include "tests/support/world_fixture.h"

namespace ui_test {

using QORVA::Basic::UIPanel;
using QORVA::Basic::UIPanelLayerType;

inline std::vector<std::string>& Clicks() {
    static std::vector<std::string> clicks;
    return clicks;
}

// A panel class bound to Binding::path on Binding::layer; it records its clicks and its
// InitData/ClearData. Each binding makes a class of its own.
template <class Binding>
class TestPanel : public UIPanel {
public:
    int inits = 0;
    int clears = 0;
    static inline bool throwInInit = false;
    static inline int clearsSeen = 0;  // outlives the panel objects

    void AddCallbackToBtn(const std::string& name) override { Clicks().push_back(name); }
    void InitData() override {
        ++inits;
        if (throwInInit) throw std::runtime_error("a widget is missing");
    }
    void ClearData() override {
        ++clears;
        ++clearsSeen;
    }

    static void Describe(engine::ClassBuilder<TestPanel>& c) {
        c.template Base<UIPanel>();
        c.template Annotate<QORVA::Basic::BindUIPanelAttribute>(Binding::layer, Binding::path);
        c.template Factory<UIPanel, std::string, UIPanelLayerType, engine::RectTransform*>(
            [](std::string p, UIPanelLayerType t, engine::RectTransform* r) {
                return Completed(std::unique_ptr<TestPanel>(new TestPanel(std::move(p), t, r)));
            });
    }

private:
    using UIPanel::UIPanel;
};

template <UIPanelLayerType Layer, const char* Path>
struct Binding {
    static constexpr UIPanelLayerType layer = Layer;
    static constexpr const char* path = Path;
};

inline constexpr char kHud[] = "UIPanels/Hud";
inline constexpr char kPause[] = "UIPanels/Pause";
inline constexpr char kTask[] = "UIPanels/Task";
inline constexpr char kResult[] = "UIPanels/Result";
inline constexpr char kTop[] = "UIPanels/Top";
inline constexpr char kBroken[] = "UIPanels/Broken";
inline constexpr char kPlain[] = "UIPanels/Plain";
inline constexpr char kRootButton[] = "UIPanels/RootButton";
inline constexpr char kNoRect[] = "UIPanels/NoRect";

using HudPanel = TestPanel<Binding<UIPanelLayerType::BOTTOM, kHud>>;
using PausePanel = TestPanel<Binding<UIPanelLayerType::MID, kPause>>;
using TaskPanel = TestPanel<Binding<UIPanelLayerType::MID, kTask>>;
using ResultPanel = TestPanel<Binding<UIPanelLayerType::BOTTOM, kResult>>;
using TopPanel = TestPanel<Binding<UIPanelLayerType::TOP, kTop>>;
using BrokenPanel = TestPanel<Binding<UIPanelLayerType::BOTTOM, kBroken>>;
// A second class bound to the Hud's path, declared later: it must not take the path over.
struct SecondHudBinding : Binding<UIPanelLayerType::BOTTOM, kHud> {};
using SecondHud = TestPanel<SecondHudBinding>;
using PlainPanel = TestPanel<Binding<UIPanelLayerType::BOTTOM, kPlain>>;
using RootButtonPanel = TestPanel<Binding<UIPanelLayerType::BOTTOM, kRootButton>>;
using NoRectPanel = TestPanel<Binding<UIPanelLayerType::BOTTOM, kNoRect>>;

inline const engine::Module& TestModule() {
    static const engine::Module& m = []() -> const engine::Module& {
        QORVA::Basic::RegisterModule();
        engine::Module& module = engine::Module::Define("Test-UI");
        module.Add<HudPanel>("HudPanel");
        module.Add<PausePanel>("PausePanel");
        module.Add<TaskPanel>("TaskPanel");
        module.Add<ResultPanel>("ResultPanel");
        module.Add<TopPanel>("TopPanel");
        module.Add<BrokenPanel>("BrokenPanel");
        module.Add<SecondHud>("SecondHud");
        module.Add<PlainPanel>("PlainPanel");
        module.Add<RootButtonPanel>("RootButtonPanel");
        engine::Module& bad = engine::Module::Define("Test-UI-NoRect");
        bad.Add<NoRectPanel>("NoRectPanel");
        return module;
    }();
    return m;
}

class UIFixture : public test::WorldTest {
protected:
    UIFixture() : WorldTest(1.0 / 60.0) {}
    void SetUp() override {
        WorldTest::SetUp();
        TestModule();
        Clicks().clear();
        engine::ResourceStore::Instance().AddRoot(CC_TEST_DATA_DIR "/resources");
        NewWorld();  // made after the resource root, as the game makes its world
        QORVA::Basic::GameManager::Instance();
        RunFrames();  // the root's first frame: managers made and initialised, UI root built
    }
    void TearDown() override {
        WorldTest::TearDown();  // the world ends before its resource root goes
        engine::ResourceStore::Instance().ResetRoots();
        engine::Log::SetEchoToStderr(true);
    }
    QORVA::Basic::UIManager& UI() {
        return QORVA::Basic::GameManager::Instance().GetManager<QORVA::Basic::UIManager>();
    }
    template <class T>
    T& Panel() {
        auto* p = dynamic_cast<T*>(UI().FindPanel(
            engine::DescriptionOf<T>().template GetAnnotation<QORVA::Basic::BindUIPanelAttribute>()->PrefabPath));
        EXPECT_NE(p, nullptr);
        return *p;
    }
};

enum class Look { Hidden, Shown, Paused };

inline Look LookOf(const UIPanel& p) {
    const engine::CanvasGroup* g = p._canvasGroup.Get();
    if (!g) return Look::Hidden;
    if (g->alpha == 0.0f && !g->interactable && !g->blocksRaycasts) return Look::Hidden;
    if (g->alpha == 1.0f && g->interactable && g->blocksRaycasts) return Look::Shown;
    if (g->alpha == 1.0f && !g->interactable && g->blocksRaycasts) return Look::Paused;
    ADD_FAILURE() << "canvas group in no known state: alpha " << g->alpha << " interactable " << g->interactable
                  << " blocks " << g->blocksRaycasts;
    return Look::Hidden;
}

}  // namespace ui_test
