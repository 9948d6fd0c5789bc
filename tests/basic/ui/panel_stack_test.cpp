// The UI manager's panel stack: pushes replace the same or higher layers, pause what stays
// below and show the new top; pops act on the top only and resume the one below.
#include <gmock/gmock.h>

#include "ui_test_support.h"

namespace ui_test {
namespace {

using ::testing::ElementsAre;

// Each test starts with the panels of Test-UI registered and hidden and with an empty stack;
// without the discovery step FindPanel and the pushes would find nothing.
class PanelStackTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        UI().GetAllUIPanel("Test-UI");
    }
};

TEST_F(PanelStackTest, DiscoveryRegistersEveryBoundPanelHiddenAndLeavesTheStackEmpty) {
    for (const char* path : {kHud, kPause, kTask, kResult, kTop, kPlain, kRootButton}) {
        UIPanel* p = UI().FindPanel(path);
        ASSERT_NE(p, nullptr) << path;
        EXPECT_EQ(LookOf(*p), Look::Hidden) << path;
        // The panel must carry the very path it was found under, since pushes and pops go by that
        // path.
        EXPECT_EQ(p->_uiPrefabPath, path);
    }
    EXPECT_EQ(UI().StackDepth(), 0u);
    EXPECT_EQ(UI().GetTopUIPanel(), nullptr);
    // The first class bound to a path owns it.
    EXPECT_NE(dynamic_cast<HudPanel*>(UI().FindPanel(kHud)), nullptr);
}

// Each row builds a stack, pushes one panel and checks the complete result: depth, top, the look
// of each panel on the stack, and that the others are hidden.
TEST_F(PanelStackTest, PushCasesFromTheScreensOfAGame) {
    struct Case {
        const char* name;
        std::vector<const char*> before;
        const char* push;
        std::vector<const char*> after;  // bottom first
    };
    // Task pushed on HUD, Pause and Top shows the rule: Top lies higher and Pause on the same
    // layer, so both leave, while the HUD on its lower layer stays and is paused, giving HUD and
    // Task.
    const std::vector<Case> cases = {
        {"pause over the HUD", {kHud}, kPause, {kHud, kPause}},
        {"task replaces pause", {kHud, kPause}, kTask, {kHud, kTask}},
        {"result replaces HUD and task", {kHud, kTask}, kResult, {kResult}},
        {"HUD again drops pause", {kHud, kPause}, kHud, {kHud}},
        {"the top again", {kHud, kPause}, kPause, {kHud, kPause}},
        {"top layer over mid", {kHud, kPause}, kTop, {kHud, kPause, kTop}},
        {"mid under top replaces both", {kHud, kPause, kTop}, kTask, {kHud, kTask}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one manager, so what the last row left on the stack is removed first.
        UI().PopAll();
        // The starting stacks are built with ordinary pushes, so each list must climb in layer;
        // otherwise a later push would remove an earlier panel.
        for (const char* p : c.before) UI().PushUIPanel(p);
        UIPanel* pushed = UI().PushUIPanel(c.push);
        // A push hands back the registered panel itself and does not make a new one.
        ASSERT_EQ(pushed, UI().FindPanel(c.push));
        ASSERT_EQ(UI().StackDepth(), c.after.size());
        EXPECT_EQ(UI().GetTopUIPanel(), pushed);
        for (size_t i = 0; i < c.after.size(); ++i) {
            UIPanel* p = UI().FindPanel(c.after[i]);
            // Only the last entry is shown; those beneath it are paused, which is a different
            // state from hidden.
            EXPECT_EQ(LookOf(*p), i + 1 == c.after.size() ? Look::Shown : Look::Paused) << c.after[i];
        }
        for (const char* path : {kHud, kPause, kTask, kResult, kTop}) {
            // The string_view makes the search compare text; two plain char pointers would be
            // compared by address.
            bool onStack = std::find(c.after.begin(), c.after.end(), std::string_view(path)) != c.after.end();
            if (!onStack) {
                EXPECT_EQ(LookOf(*UI().FindPanel(path)), Look::Hidden) << path;
            }
        }
    }
}

// A known panel that is not on top is ignored without an error, unlike the pops in the bad-pop
// test, which throw.
TEST_F(PanelStackTest, PopActsOnTheTopOnlyAndResumesTheOneBelow) {
    UI().PushUIPanel(kHud);
    UI().PushUIPanel(kTask);
    UI().PopUIPanel(kHud);  // not on top: nothing happens
    EXPECT_EQ(UI().StackDepth(), 2u);
    EXPECT_EQ(LookOf(*UI().FindPanel(kTask)), Look::Shown);

    UI().PopUIPanel(kTask);
    EXPECT_EQ(UI().StackDepth(), 1u);
    EXPECT_EQ(LookOf(*UI().FindPanel(kTask)), Look::Hidden);
    // The HUD was paused beneath the task, so being shown here proves that it was resumed and not
    // merely left alone.
    EXPECT_EQ(LookOf(*UI().FindPanel(kHud)), Look::Shown);
}

// The HUD lies paused under Pause. Taking the panels off as single pops do would resume it, so its
// hidden state at the end is what counts.
TEST_F(PanelStackTest, PopAllHidesEverythingAndResumesNothing) {
    UI().PushUIPanel(kHud);
    UI().PushUIPanel(kPause);
    UI().PopAll();
    EXPECT_EQ(UI().StackDepth(), 0u);
    EXPECT_EQ(LookOf(*UI().FindPanel(kHud)), Look::Hidden);
    EXPECT_EQ(LookOf(*UI().FindPanel(kPause)), Look::Hidden);
}

// A push that cannot be served returns null and leaves the stack alone. A pop throws in two cases:
// a registered path on an empty stack, and an unregistered path while something is shown.
TEST_F(PanelStackTest, BadPushesReturnNothingAndBadPopsThrowTheFrameworkText) {
    EXPECT_EQ(UI().PushUIPanel(""), nullptr);
    EXPECT_EQ(UI().PushUIPanel("UIPanels/Nowhere"), nullptr);
    EXPECT_EQ(UI().StackDepth(), 0u);
    // A hand-written catch is used because the text is checked too, including the path that was
    // asked for.
    try {
        UI().PopUIPanel(kHud);
        FAIL() << "popping an empty stack must throw";
    } catch (const QORVA::Basic::FrameworkException& e) {
        EXPECT_STREQ(e.what(), "PopUIPanel() is error! uiPath=UIPanels/Hud");
    }
    UI().PushUIPanel(kHud);
    try {
        UI().PopUIPanel("UIPanels/Nowhere");
        FAIL() << "popping an unregistered path must throw";
    } catch (const QORVA::Basic::FrameworkException& e) {
        EXPECT_STREQ(e.what(), "PopUIPanel() is error! uiPath=UIPanels/Nowhere");
    }
    // The failed pop must not have taken the HUD with it.
    EXPECT_EQ(UI().StackDepth(), 1u);
}

TEST_F(PanelStackTest, TypedPushAndTopGiveThePanelOnlyWhenItIsOfThatClass) {
    EXPECT_NE(UI().PushUIPanel<HudPanel>(), nullptr);
    EXPECT_NE(UI().GetTopUIPanel<HudPanel>(), nullptr);
    EXPECT_EQ(UI().GetTopUIPanel<PausePanel>(), nullptr);
    // SecondHud's path belongs to HudPanel: the push shows the HUD but gives no SecondHud.
    EXPECT_EQ(UI().PushUIPanel<SecondHud>(), nullptr);
    // The HUD has been pushed twice by now, once through each class, yet one pop empties the
    // stack.
    UI().PopUIPanel<HudPanel>();
    EXPECT_EQ(UI().StackDepth(), 0u);
}

TEST_F(PanelStackTest, ClearDataClearsEveryPanelThenDestroysTheRoot) {
    UI().PushUIPanel(kHud);
    // The reference turns false once its object is destroyed, so the test can hold it across the
    // removal.
    engine::Ref<engine::Canvas> root = UI().UIRoot();
    // The counter is static and keeps counting across tests, so only its increase by one is
    // meaningful.
    const int before = HudPanel::clearsSeen;
    QORVA::Basic::GameManager::Instance().RemoveManager(UI());
    EXPECT_EQ(HudPanel::clearsSeen, before + 1);
    // The root goes with the world's deferred destroys, so it takes a frame before the reference
    // is empty.
    RunFrames();
    EXPECT_FALSE(root);
}

}  // namespace
}  // namespace ui_test
