// Hook order of components: creation, activation, enabling, frames and destruction.
#include <stdexcept>

#include "scene_fixture.h"

namespace scene_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Awake and OnEnable run while the component is being added, before a frame exists. Start waits
// for the next frame and comes just ahead of the first Update. The frame that carries out the
// destroy gives no Update, as the mark was already set.
TEST_F(SceneTest, HooksRunInLifecycleOrder) {
    auto& object = world.CreateObject("A");
    AddRecorder(object, "a");
    EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable"));
    RunFrames();
    EXPECT_THAT(Take(), ElementsAre("a.Start", "a.Update"));
    RunFrames();
    EXPECT_THAT(Take(), ElementsAre("a.Update"));
    world.Destroy(object);
    EXPECT_THAT(Take(), IsEmpty()) << "destruction is deferred to the end of a frame";
    RunFrames();
    EXPECT_THAT(Take(), ElementsAre("a.OnDisable", "a.OnDestroy"));
    RunFrames();
    EXPECT_THAT(Take(), IsEmpty());
}

// Order follows the components: b is added first, though to the younger object. Each frame runs
// its pending Starts before its Updates, so a.Start comes before b.Update.
TEST_F(SceneTest, UpdatesFollowCreationOrderAndNewComponentsStartNextFrame) {
    auto& first = world.CreateObject("First");
    auto& second = world.CreateObject("Second");
    AddRecorder(second, "b");
    AddRecorder(first, "a").onHook = [&](const std::string& hook) {
        // The size test adds the component once, since the object holds two from then on. It
        // awakes inside a's Update, too late for this frame's Starts and Updates.
        if (hook == "Update" && first.Components().size() == 1) AddRecorder(first, "late");
    };
    Take();
    RunFrames();
    EXPECT_THAT(Take(), ElementsAre("b.Start", "a.Start", "b.Update", "a.Update", "late.Awake", "late.OnEnable"));
    RunFrames();
    EXPECT_THAT(Take(), ElementsAre("late.Start", "b.Update", "a.Update", "late.Update"));
}

TEST_F(SceneTest, InactiveObjectsWaitForActivation) {
    auto& parent = world.CreateObject("Parent");
    auto& child = world.CreateObject("Child", &parent.GetTransform());
    // Switched off before the recorder is added, because under an active parent Awake would run
    // during the add.
    parent.SetActive(false);
    AddRecorder(child, "c");
    RunFrames(2);
    EXPECT_THAT(Take(), IsEmpty()) << "nothing runs under an inactive parent, not even Awake";
    EXPECT_FALSE(child.ActiveInHierarchy());
    // The child's own switch is still on; ActiveInHierarchy is false only because of the parent.
    EXPECT_TRUE(child.ActiveSelf());

    parent.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("c.Awake", "c.OnEnable"));
    RunFrames();
    EXPECT_THAT(Take(), ElementsAre("c.Start", "c.Update"));

    // A frame runs while the parent is off and leaves no Update. Coming back repeats OnEnable, but
    // not Awake or Start.
    parent.SetActive(false);
    RunFrames();
    parent.SetActive(true);
    RunFrames();
    EXPECT_THAT(Take(), ElementsAre("c.OnDisable", "c.OnEnable", "c.Update")) << "Awake and Start run once only";
}

// The child's own switch is kept apart from its parent's state. OnDisable comes once, when the
// child goes off; the parent going off and on adds nothing, since the child was already inactive.
TEST_F(SceneTest, ChildSwitchedOffStaysOffWhenItsParentReturns) {
    auto& parent = world.CreateObject("Parent");
    auto& child = world.CreateObject("Child", &parent.GetTransform());
    AddRecorder(child, "c");
    child.SetActive(false);
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("c.Awake", "c.OnEnable", "c.OnDisable"));
    RunFrames();
    EXPECT_THAT(Take(), IsEmpty());
}

// The recorder has had its Start before it is switched off, so switching it on again brings
// OnEnable and Update but no second Start. The frame in between leaves no entry.
TEST_F(SceneTest, DisabledComponentSkipsUpdateButKeepsItsStart) {
    auto& object = world.CreateObject("A");
    auto& a = AddRecorder(object, "a");
    RunFrames();
    Take();
    a.SetEnabled(false);
    RunFrames();
    a.SetEnabled(true);
    RunFrames();
    EXPECT_THAT(Take(), ElementsAre("a.OnDisable", "a.OnEnable", "a.Update"));
    EXPECT_TRUE(a.IsActiveAndEnabled());
}

TEST_F(SceneTest, ComponentAddedDisabledAwakesButIsNotEnabled) {
    auto& object = world.CreateObject("A");
    // The inactive object holds back Awake and OnEnable, which gives the test time to disable the
    // component before either runs.
    object.SetActive(false);
    auto& a = AddRecorder(object, "a");
    a.SetEnabled(false);
    object.SetActive(true);
    RunFrames();
    EXPECT_THAT(Take(), ElementsAre("a.Awake"));
}

// The recorder writes its entry before the hook throws, so failed calls still show in the journal.
// A Start that throws is not tried again, and the component keeps getting Update in later frames.
TEST_F(SceneTest, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    auto& object = world.CreateObject("Thrower");
    AddRecorder(object, "t").onHook = [](const std::string& hook) {
        if (hook == "Start" || hook == "Update") throw std::runtime_error("boom in " + hook);
    };
    AddRecorder(world.CreateObject("Other"), "o");
    Take();
    RunFrames(2);
    EXPECT_THAT(Take(), ElementsAre("t.Start", "o.Start", "t.Update", "o.Update", "t.Update", "o.Update"));
    // Each message names the hook and the object, Thrower, rather than the recorder's label t.
    EXPECT_THAT(problems,
                ElementsAre("Start of Thrower failed: boom in Start", "Update of Thrower failed: boom in Update",
                            "Update of Thrower failed: boom in Update"));
}

// A frame hook is guarded like a component hook, whatever it throws: the error is logged, the
// later hooks of the pass still run and the frame reaches its end.
TEST_F(SceneTest, AFrameHookThatThrowsIsLoggedAndTheFrameGoesOn) {
    // The second one throws an int, which carries no message, so it must be caught apart from
    // standard exceptions and is logged as unknown.
    const std::vector<std::function<void()>> throwers = {
        [] { throw std::runtime_error("no texture"); },
        [] { throw 42; },
    };
    struct Case {
        engine::FramePhase phase;
        Journal frame;  // the input phase runs before the components, the render phase after
    };
    // The place of "after" shows when the phase runs: ahead of w.Start for input, behind w.Update
    // for render.
    const std::vector<Case> cases = {{engine::FramePhase::Input, {"after", "w.Start", "w.Update"}},
                                     {engine::FramePhase::Render, {"w.Start", "w.Update", "after"}}};
    for (const auto& [phase, frame] : cases) {
        std::vector<engine::World::HookId> ids;
        for (const auto& thrower : throwers) ids.push_back(world.AddFrameHook(phase, thrower));
        // Added behind both throwers, so its entry proves that the pass went on after two
        // failures.
        ids.push_back(world.AddFrameHook(phase, [this] { journal.push_back("after"); }));
        AddRecorder(world.CreateObject("Witness"), "w");
        Take();
        problems.clear();
        RunFrames();
        EXPECT_EQ(Take(), frame);
        EXPECT_THAT(problems,
                    ElementsAre("frame hook failed: no texture", "frame hook failed with an unknown exception"));
        // Hooks stay registered until removed; left in place, the input throwers would log two
        // more problems during the render case.
        for (auto id : ids) world.RemoveFrameHook(id);
        world.Destroy(*world.Find("Witness"));
        // This frame frees the witness, so the next case starts with one recorder, and the Take
        // below drops its last two hooks.
        RunFrames();
        Take();
    }
}

}  // namespace
}  // namespace scene_test
