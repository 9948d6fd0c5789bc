// Pointer presses through the event system: what a press reaches under panels that are shown,
// hidden or paused, click rules, tint, authored actions and listener failures.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/reflect/module.h"
#include "engine/render/headless_scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"

namespace {

using engine::CanvasGroup;
using engine::Vec2;
using test::HeadlessScene;

// A described component whose methods content can name.
class ClickCounter : public engine::Component {
public:
    int clicks = 0;
    std::string last;
    void Count() { ++clicks; }
    void Say(std::string word) { last = std::move(word); }
    static void Describe(engine::ClassBuilder<ClickCounter>& c) {
        c.Base<engine::Component>();
        c.Method("Count", &ClickCounter::Count);
        c.Method("Say", &ClickCounter::Say);
    }
};

struct Panel {
    engine::SceneObject* root;
    CanvasGroup* group;
    engine::Button* button;
    int clicks = 0;
};

// Two full-screen panels on one canvas, each a background and a button: "Under" with its
// button in the middle, "Over" (drawn later, so on top) with its button at the left.
struct PanelScene : HeadlessScene {
    PanelScene() {
        engine::Log::SetEchoToStderr(false);
        auto& canvas = test::AddCanvas(world);
        under = MakePanel(canvas.Owner(), "Under", 80, 40);
        over = MakePanel(canvas.Owner(), "Over", 10, 40);
    }
    Panel MakePanel(engine::SceneObject& parent, const std::string& name, float x, float y) {
        Panel p;
        p.root = &test::AddBox(parent, name, 0, 0, 200, 100);
        p.group = &p.root->AddComponent<CanvasGroup>();
        test::AddColorBox(*p.root, name + "-Background", 0, 0, 200, 100, {0.2f, 0.2f, 0.2f, 1});
        auto& image = test::AddColorBox(*p.root, "Button-" + name, x, y, 40, 20, {1, 1, 1, 1});
        p.button = &image.Owner().AddComponent<engine::Button>();
        return p;
    }
    void Hide(Panel& p) {
        p.group->alpha = 0;
        p.group->interactable = false;
        p.group->blocksRaycasts = false;
    }
    engine::TapResult Tap(Vec2 at) { return engine::EventSystem::Current()->Tap(at); }
    Panel under, over;
};

TEST(Clicks, WhatAPressReachesDependsOnThePanelAbove) {
    enum class Over { Shown, Hidden, Paused, ClickThroughButVisible };
    struct Case {
        Over state;
        const char* hit;  // what the press in the middle lands on
        bool underClicked;
    } cases[] = {
        {Over::Shown, "Over-Background", false},               // covered: not reached
        {Over::Hidden, "Button-Under", true},                  // hidden: lets the press pass
        {Over::Paused, "Over-Background", false},              // paused: swallows it
        {Over::ClickThroughButVisible, "Button-Under", true},  // blocksRaycasts false alone lets it pass
    };
    for (const Case& c : cases) {
        PanelScene s;
        int underClicks = 0;
        auto listener = s.under.button->AddListener([&] { ++underClicks; });
        if (c.state == Over::Hidden) {
            s.over.group->alpha = 0;
            s.over.group->interactable = false;
            s.over.group->blocksRaycasts = false;
        }
        if (c.state == Over::Paused) s.over.group->interactable = false;
        if (c.state == Over::ClickThroughButVisible) s.over.group->blocksRaycasts = false;
        s.Frame();
        engine::TapResult r = s.Tap({100, 50});
        ASSERT_NE(r.hit, nullptr);
        EXPECT_EQ(r.hit->Name(), c.hit) << int(c.state);
        EXPECT_EQ(underClicks, c.underClicked ? 1 : 0) << int(c.state);
    }
}

TEST(Clicks, APausedPanelsOwnButtonTakesThePressAndDoesNothing) {
    PanelScene s;
    int clicks = 0;
    auto listener = s.over.button->AddListener([&] { ++clicks; });
    s.over.group->interactable = false;
    s.Frame();
    engine::TapResult r = s.Tap({30, 50});
    EXPECT_EQ(r.button, s.over.button);
    EXPECT_FALSE(r.clicked);
    EXPECT_EQ(clicks, 0);
    // Nested groups AND their flags: resuming the outer panel while an inner group is paused
    // still does not click.
    s.over.group->interactable = true;
    s.over.button->Owner().AddComponent<CanvasGroup>().interactable = false;
    EXPECT_FALSE(s.Tap({30, 50}).clicked);
    s.over.button->interactable = true;
    s.over.button->Owner().GetComponent<CanvasGroup>()->interactable = true;
    EXPECT_TRUE(s.Tap({30, 50}).clicked);
    EXPECT_EQ(clicks, 1);
}

TEST(Clicks, AClickNeedsPressAndReleaseOnTheSameButton) {
    PanelScene s;
    s.Hide(s.over);
    int clicks = 0;
    auto listener = s.under.button->AddListener([&] { ++clicks; });
    auto* events = engine::EventSystem::Current();
    s.Frame();
    events->PointerDown(engine::EventSystem::kMousePointer, {100, 50});
    EXPECT_TRUE(s.under.button->IsPressed());
    EXPECT_FALSE(events->PointerUp(engine::EventSystem::kMousePointer, {5, 5}));  // released elsewhere
    EXPECT_FALSE(s.under.button->IsPressed());
    events->PointerUp(engine::EventSystem::kMousePointer, {100, 50});  // a release without a press
    // Two fingers: each pointer has its own press.
    events->PointerDown(1, {100, 50});
    events->PointerDown(2, {5, 5});
    EXPECT_FALSE(events->PointerUp(2, {100, 50}));
    EXPECT_TRUE(events->PointerUp(1, {100, 50}));
    EXPECT_EQ(clicks, 1);
}

TEST(Clicks, PressedAndDisabledButtonsAreTinted) {
    PanelScene s;
    s.Hide(s.over);
    auto* image = s.under.button->Owner().GetComponent<engine::Image>();
    s.Frame();
    EXPECT_EQ(image->Tint(), s.under.button->normalColor);
    engine::EventSystem::Current()->PointerDown(7, {100, 50});
    s.Frame();
    EXPECT_EQ(image->Tint(), s.under.button->pressedColor);
    engine::Rgba8 pressed = s.Pixel(100, 50);
    EXPECT_NEAR(pressed.r, 199, 2);  // 0.78 of white
    engine::EventSystem::Current()->PointerUp(7, {100, 50});
    s.under.group->interactable = false;
    s.Frame();
    EXPECT_EQ(image->Tint(), s.under.button->disabledColor);
}

TEST(Clicks, AuthoredActionsCallDescribedMethodsAndReportWhatIsMissing) {
    engine::Module::Define("tests.ui").Add<ClickCounter>("tests.ClickCounter");
    PanelScene s;
    s.Hide(s.over);
    auto& target = s.world.CreateObject("Target");
    auto& counter = target.AddComponent<ClickCounter>();
    std::vector<std::string> errors;
    engine::Log::SetEchoToStderr(false);
    auto sub = engine::Log::Subscribe([&](const engine::LogMessage& m) {
        if (m.level == engine::LogLevel::Error) errors.push_back(m.text);
    });
    auto& actions = s.under.button->onClick;
    actions.push_back({&target, "tests.ClickCounter", "Count", {}});
    actions.push_back({&target, "tests.ClickCounter", "Say", std::string("hello")});
    actions.push_back({&target, "tests.ClickCounter", "Missing", {}});
    actions.push_back({&target, "NoSuchClass", "Count", {}});
    actions.push_back({&target, "tests.ClickCounter", "Say", 3});  // wrong argument type
    actions.push_back({nullptr, "tests.ClickCounter", "Count", {}});
    int listenerCalls = 0;
    auto listener = s.under.button->AddListener([&] { ++listenerCalls; });
    s.Frame();
    EXPECT_TRUE(s.Tap({100, 50}).clicked);
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_EQ(counter.last, "hello");
    EXPECT_EQ(listenerCalls, 1) << "listeners still run after broken actions";
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].find("has no method 'Missing'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("carries no NoSuchClass"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("wrong type"), std::string::npos) << errors[2];
    EXPECT_NE(errors[3].find("target object is gone"), std::string::npos) << errors[3];
}

TEST(Clicks, AFailingListenerIsLoggedAndTheOthersRun) {
    PanelScene s;
    s.Hide(s.over);
    std::vector<std::string> order;
    int errors = 0;
    auto sub =
        engine::Log::Subscribe([&](const engine::LogMessage& m) { errors += m.level == engine::LogLevel::Error; });
    auto first = s.under.button->AddListener([&] { order.push_back("first"); });
    auto second = s.under.button->AddListener([&] {
        order.push_back("second");
        throw std::runtime_error("boom");
    });
    // Added during the click: runs from the next click on.
    engine::ButtonListener late;
    auto third = s.under.button->AddListener([&] {
        order.push_back("third");
        late = s.under.button->AddListener([&] { order.push_back("late"); });
    });
    s.Frame();
    s.Tap({100, 50});
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(errors, 1);
    order.clear();
    s.Tap({100, 50});
    EXPECT_EQ(order.back(), "late");
}

TEST(Clicks, ButtonsForKeysAndScriptsPreferTheOneAFingerCanReach) {
    PanelScene s;
    // Both panels get a button of the same name at the same place; only the top one is shown.
    s.under.button->Owner().SetName("Button-Restart");
    s.over.button->Owner().SetName("Button-Restart");
    s.over.button->Owner().GetComponent<engine::RectTransform>()->SetInsetAndSizeFromParentEdge(engine::RectEdge::Left,
                                                                                                80, 40);
    s.Frame();
    EXPECT_EQ(engine::EventSystem::FindButton("Button-Restart"), s.over.button);
    s.Hide(s.over);
    EXPECT_EQ(engine::EventSystem::FindButton("Button-Restart"), s.under.button);
    EXPECT_EQ(engine::EventSystem::FindButton("Button-None"), nullptr);
    // The main button of the top shown panel.
    EXPECT_EQ(engine::EventSystem::FindMainButton(), s.under.button);
    s.over.group->alpha = 1;
    s.over.group->interactable = true;
    s.over.group->blocksRaycasts = true;
    EXPECT_EQ(engine::EventSystem::FindMainButton(), s.over.button);
}

// A listener lives as long as its handle: dropping the handle removes it, from the next click on
// when that happens during a click, and a handle may outlive its button.
TEST(Clicks, AListenerGoesWithItsHandle) {
    PanelScene s;
    s.Hide(s.over);
    std::vector<std::string> order;
    engine::ButtonListener kept = s.under.button->AddListener([&] { order.push_back("kept"); });
    engine::ButtonListener dropper, dropped;
    dropper = s.under.button->AddListener([&] {
        order.push_back("dropper");
        dropped.Reset();
    });
    dropped = s.under.button->AddListener([&] { order.push_back("dropped"); });
    {
        auto scoped = s.under.button->AddListener([&] { order.push_back("scoped"); });
    }
    EXPECT_EQ(s.under.button->ListenerCount(), 3u);
    s.Frame();
    s.Tap({100, 50});
    EXPECT_EQ(order, (std::vector<std::string>{"kept", "dropper", "dropped"}))
        << "dropped during the click: runs once more";
    order.clear();
    s.Tap({100, 50});
    EXPECT_EQ(order, (std::vector<std::string>{"kept", "dropper"}));
    EXPECT_EQ(s.under.button->ListenerCount(), 2u);

    s.world.Destroy(s.under.button->Owner());
    s.Frame();
    kept.Reset();  // after its button is gone: nothing to undo, nothing breaks
}

}  // namespace
