// Panels: built on a template instance with one canvas group, every button wired to the one
// handler by name, the four visibility states, and construction failures.
#include <gmock/gmock.h>

#include "basic/core/manager_internal.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "ui_test_support.h"

namespace ui_test {
namespace {

using ::testing::ElementsAre;

class UIPanelTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        UI().GetAllUIPanel("Test-UI");
    }
};

TEST_F(UIPanelTest, ConstructionRunsInitDataOnceAndEndsHidden) {
    auto& hud = Panel<HudPanel>();
    EXPECT_EQ(hud.inits, 1);
    EXPECT_EQ(LookOf(hud), Look::Hidden);
    ASSERT_TRUE(hud._rectTran);
    EXPECT_EQ(hud._rectTran->Owner().GetComponent<engine::CanvasGroup>(), hud._canvasGroup.Get());
    EXPECT_EQ(hud._rectTran->Owner().GetTransform().Parent()->Owner().Name(), "BOTTOM");
    EXPECT_EQ(Panel<TopPanel>()._rectTran->Owner().GetTransform().Parent()->Owner().Name(), "TOP");
}

TEST_F(UIPanelTest, VisibilityStatesFollowTheCanvasGroupTable) {
    auto& p = Panel<HudPanel>();
    p.Show();
    EXPECT_EQ(LookOf(p), Look::Shown);
    p.Pause();
    EXPECT_EQ(LookOf(p), Look::Paused);
    p.Resume();
    EXPECT_EQ(LookOf(p), Look::Shown);
    p.Pause();
    p.Show();  // Show also undoes a pause
    EXPECT_EQ(LookOf(p), Look::Shown);
    p.Hide();
    p.Resume();  // resuming a hidden panel leaves it invisible and click-through
    const engine::CanvasGroup& g = *p._canvasGroup;
    EXPECT_EQ(g.alpha, 0.0f);
    EXPECT_TRUE(g.interactable);
    EXPECT_FALSE(g.blocksRaycasts);
}

TEST_F(UIPanelTest, EveryButtonCallsTheHandlerWithItsNameIncludingNestedInactiveAndRootButtons) {
    auto& hud = Panel<HudPanel>();
    hud.Show();
    engine::Transform& root = hud._rectTran->GetTransform();
    root.Find("Button-Hud")->Owner().GetComponent<engine::Button>()->Click();
    engine::SceneObject& deep = root.Find("Nested/Button-Deep")->Owner();
    deep.SetActive(true);
    deep.GetComponent<engine::Button>()->Click();

    auto& rootButton = Panel<RootButtonPanel>();
    rootButton.Show();
    rootButton._rectTran->Owner().GetComponent<engine::Button>()->Click();
    EXPECT_THAT(Clicks(), ElementsAre("Button-Hud", "Button-Deep", "Panel-RootButton"));
}

// A Ref watches a panel like a scene object, and the panel takes its button listeners with it:
// once the UI manager has dropped it, its buttons stay in the scene but call nothing.
TEST_F(UIPanelTest, AGonePanelTestsFalseAndItsButtonsNoLongerCallIt) {
    engine::Ref<QORVA::Basic::UIPanel> hud(&Panel<HudPanel>());
    engine::Ref<engine::Button> button =
        hud->_rectTran->GetTransform().Find("Button-Hud")->Owner().GetComponent<engine::Button>();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->ListenerCount(), 1u);
    QORVA::Basic::detail::ManagerAccess::Clear(UI());
    EXPECT_FALSE(hud);
    ASSERT_TRUE(button) << "the template instance outlives its panel here";
    EXPECT_EQ(button->ListenerCount(), 0u);
    button->interactable = true;
    button->Click();
    EXPECT_THAT(Clicks(), ElementsAre());
}

TEST_F(UIPanelTest, APausedPanelSwallowsClicksAndAHiddenOneLetsThemPass) {
    auto& hud = Panel<HudPanel>();
    auto& plain = Panel<PlainPanel>();
    UI().PushUIPanel(kHud);
    RunFrames();  // lay out
    engine::Button* button = hud._rectTran->GetTransform().Find("Button-Hud")->Owner().GetComponent<engine::Button>();
    engine::Vec2 centre = engine::EventSystem::CenterOf(*button);

    ASSERT_NE(engine::EventSystem::Current(), nullptr);
    engine::EventSystem::Current()->Tap(centre);
    EXPECT_THAT(Clicks(), ElementsAre("Button-Hud"));

    hud.Pause();
    engine::TapResult paused = engine::EventSystem::Current()->Tap(centre);
    EXPECT_FALSE(paused.clicked);
    EXPECT_THAT(Clicks(), ElementsAre("Button-Hud"));

    // A hidden panel over it (the plain one lies under the same layer, later sibling) does not
    // catch the press.
    hud.Resume();
    plain.Hide();
    EXPECT_TRUE(engine::EventSystem::Current()->Tap(centre).clicked);
    // Shown, the plain panel covers the HUD: the press lands on it and the HUD is not reached.
    plain.Show();
    EXPECT_FALSE(engine::EventSystem::Current()->Tap(centre).clicked);
    EXPECT_THAT(Clicks(), ElementsAre("Button-Hud", "Button-Hud"));
}

TEST_F(UIPanelTest, AfterTheRootIsDestroyedTheVisibilityOperationsDoNothing) {
    auto& hud = Panel<HudPanel>();
    engine::World::Current().Destroy(UI().UIRoot()->Owner());
    RunFrames();
    EXPECT_FALSE(hud._canvasGroup);
    hud.Show();
    hud.Hide();
    hud.Pause();
    hud.Resume();
}

TEST_F(UIPanelTest, ABrokenPanelIsLoggedWithItsPathAndSkipped) {
    std::vector<std::string> errors;
    auto sub = engine::Log::Subscribe([&](const engine::LogMessage& m) {
        if (m.level == engine::LogLevel::Error) errors.push_back(m.text);
    });
    BrokenPanel::throwInInit = true;
    UI().GetAllUIPanel("Test-UI");
    BrokenPanel::throwInInit = false;
    ASSERT_GE(errors.size(), 2u);
    EXPECT_THAT(errors[0], ::testing::EndsWith("PrefabPath = UIPanels/Broken"));
    EXPECT_EQ(errors[1], "a widget is missing");
    EXPECT_EQ(UI().FindPanel(kBroken), nullptr);
    EXPECT_NE(UI().FindPanel(kPlain), nullptr);  // discovery went on
}

TEST_F(UIPanelTest, AnInstanceWithoutARectTransformEndsDiscoveryWithItsError) {
    try {
        UI().GetAllUIPanel("Test-UI-NoRect");
        FAIL() << "expected an error";
    } catch (const QORVA::Basic::FrameworkException& e) {
        EXPECT_STREQ(e.what(), "uiRect is NULL");
    }
}

}  // namespace
}  // namespace ui_test
