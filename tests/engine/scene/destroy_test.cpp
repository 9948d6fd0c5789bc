// Deferred destroys and weak references.
#include "scene_fixture.h"

namespace scene_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A Ref notices when its target is freed, and that holds for a copy converted to a base class too:
// copy is made from baseRef, which is made from componentRef, and both componentRef and copy turn
// false after the same frame. Freeing the object frees its component with it.
TEST_F(SceneTest, RefTestsFalseOnceTheObjectIsFreed) {
    auto& object = world.CreateObject("A");
    auto& component = AddRecorder(object, "a");
    engine::Ref<engine::SceneObject> objectRef(&object);
    engine::Ref<Recorder> componentRef(&component);
    engine::Ref<engine::Component> baseRef = componentRef;
    engine::Ref<engine::Component> copy = baseRef;

    world.Destroy(object);
    EXPECT_TRUE(objectRef) << "a destroy only marks the object until the end of the frame";
    EXPECT_TRUE(objectRef->DestroyRequested());
    RunFrames();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_FALSE(copy);
    EXPECT_EQ(objectRef.Get(), nullptr);
    // Both sides test false by now, so equality can't depend on the target being alive. A Ref
    // built from nothing also tests false, yet it differs from one whose target was freed.
    EXPECT_TRUE(copy == baseRef) << "identity outlives the object";
    EXPECT_FALSE(engine::Ref<engine::Component>() == baseRef);
}

// The cast succeeds for the component's real class and gives an empty Ref for another class or for
// a freed target, so a caller tests the result instead of catching an error.
TEST_F(SceneTest, RefCastChecksTheClass) {
    auto& object = world.CreateObject("A");
    engine::Ref<engine::Component> ref(&AddRecorder(object, "a"));
    EXPECT_TRUE(engine::RefCast<Recorder>(ref));
    EXPECT_FALSE(engine::RefCast<engine::SceneObject>(engine::Ref<engine::Object>(ref.Get())));
    world.Destroy(object);
    RunFrames();
    EXPECT_FALSE(engine::RefCast<Recorder>(ref));
}

// The killer marks the victim in the middle of a frame. The mark takes effect at once for hooks,
// as the victim's pending Update is dropped, but the memory stays until the frame ends, so
// victimRef can still be read.
TEST_F(SceneTest, ObjectDestroyedDuringUpdateStaysUsableUntilTheFrameEnds) {
    auto& victim = world.CreateObject("Victim");
    auto& killer = world.CreateObject("Killer");
    engine::Ref<engine::SceneObject> victimRef(&victim);
    // Keeps the first frame quiet, so that both recorders get their Start and first Update before
    // the frame under test.
    bool kill = false;
    AddRecorder(killer, "k").onHook = [&](const std::string& hook) {
        if (hook != "Update" || !kill) return;
        kill = false;
        world.Destroy(*victimRef);
        EXPECT_EQ(victimRef->Name(), "Victim");  // still there for the rest of the frame
    };
    // Update order goes by when components were added, not objects: the victim object is older,
    // but its recorder comes second, so its Update is still due when the killer acts.
    AddRecorder(victim, "v");  // later in creation order than the killer
    RunFrames();
    Take();
    kill = true;
    RunFrames();
    EXPECT_THAT(Take(), ElementsAre("k.Update", "v.OnDisable", "v.OnDestroy"))
        << "a component marked for destruction gets no more Update";
    EXPECT_FALSE(victimRef);
}

// The middle object has no recorder, yet the mark passes through it to the grandchild. The
// parent's hooks come before its descendant's, and neither gets an Update, since the mark was set
// before the frame began.
TEST_F(SceneTest, DestroyingAParentTakesItsSubtree) {
    auto& parent = world.CreateObject("Parent");
    auto& child = world.CreateObject("Child", &parent.GetTransform());
    auto& grandChild = world.CreateObject("GrandChild", &child.GetTransform());
    AddRecorder(parent, "p");
    AddRecorder(grandChild, "g");
    engine::Ref<engine::SceneObject> grandRef(&grandChild);
    RunFrames();
    Take();
    world.Destroy(parent);
    world.Destroy(grandChild);  // already marked with its ancestor: nothing twice
    RunFrames();
    EXPECT_THAT(Take(), ElementsAre("p.OnDisable", "p.OnDestroy", "g.OnDisable", "g.OnDestroy"));
    EXPECT_FALSE(grandRef);
    // Parent was the one top-level object, so a count above zero would mean that it was freed but
    // left in the root list.
    EXPECT_EQ(world.RootCount(), 0u);
}

// The frame runs its updates first and its destroys last, which is why b.Update stands before
// a.OnDisable. The component is also taken off its object's list, leaving one entry.
TEST_F(SceneTest, DestroyingAComponentLeavesItsObject) {
    auto& object = world.CreateObject("A");
    auto& a = AddRecorder(object, "a");
    AddRecorder(object, "b");
    RunFrames();
    Take();
    world.Destroy(a);
    RunFrames();
    EXPECT_THAT(Take(), ElementsAre("b.Update", "a.OnDisable", "a.OnDestroy"));
    ASSERT_EQ(object.Components().size(), 1u);
    RunFrames();
    EXPECT_THAT(Take(), ElementsAre("b.Update"));
}

// The flush has to go on until no requests are left: first's OnDestroy marks second while the
// flush is already running, and second is freed before FlushDestroys returns. Without that,
// secondRef would still test true here.
TEST_F(SceneTest, DestroysRequestedByOnDestroyAreFollowedInTheSameFlush) {
    auto& first = world.CreateObject("First");
    auto& second = world.CreateObject("Second");
    engine::Ref<engine::SceneObject> secondRef(&second);
    AddRecorder(first, "f").onHook = [&](const std::string& hook) {
        // The Ref is tested before it is dereferenced, because Destroy takes a reference and needs
        // a live object.
        if (hook == "OnDestroy" && secondRef) world.Destroy(*secondRef);
    };
    AddRecorder(second, "s");
    // No frame has run, so neither recorder has had its Start; OnDisable and OnDestroy reach them
    // all the same.
    Take();
    world.Destroy(first);
    world.FlushDestroys();
    EXPECT_THAT(Take(), ElementsAre("f.OnDisable", "f.OnDestroy", "s.OnDisable", "s.OnDestroy"));
    EXPECT_FALSE(secondRef);
}

// Called from a hook, FlushDestroys must not free anything yet, because the frame is still going
// through its components. Outside a frame the same call frees before it returns.
TEST_F(SceneTest, FlushInsideAFrameWaitsForTheFramesEnd) {
    auto& first = world.CreateObject("First");
    auto& second = world.CreateObject("Second");
    engine::Ref<engine::SceneObject> secondRef(&second);
    bool flush = false;
    AddRecorder(first, "f").onHook = [&](const std::string& hook) {
        // The exchange reads and clears the flag in one step, so the flush is requested once.
        // Another hook returns on the left-hand test and leaves the flag set.
        if (hook != "Update" || !std::exchange(flush, false)) return;
        world.Destroy(*secondRef);
        world.FlushDestroys();
        EXPECT_TRUE(secondRef) << "freed only once the frame has walked its lists";
    };
    AddRecorder(second, "s");
    RunFrames();
    Take();
    flush = true;
    RunFrames();
    // s.Update is missing because second was marked before its turn came; its last two hooks wait
    // for the frame's own flush.
    EXPECT_THAT(Take(), ElementsAre("f.Update", "s.OnDisable", "s.OnDestroy"));
    EXPECT_FALSE(secondRef);
}

// The free count says when plain pointers taken from Refs may have gone stale: it rises only
// once something was freed, and a list taken inside a flush's OnDestroy is stale after it.
TEST_F(SceneTest, TheFreeCountRisesOnlyWhenTheDeferredDestroyFrees) {
    auto& doomed = world.CreateObject("Doomed");
    // This recorder sits on an object that survives the first destroy, so that it can later be
    // freed alone.
    auto& component = AddRecorder(world.CreateObject("Kept"), "k");
    RunFrames(3);
    // The baseline is read after three frames with no destroy, and the next frame and an empty
    // flush must leave it unchanged.
    const uint64_t before = world.Frees();
    uint64_t seenInOnDestroy = 0;
    AddRecorder(doomed, "d").onHook = [&](const std::string& hook) {
        if (hook == "OnDestroy") seenInOnDestroy = world.Frees();
    };
    RunFrames();
    world.FlushDestroys();
    EXPECT_EQ(world.Frees(), before) << "frames and empty flushes free nothing";

    world.Destroy(doomed);
    EXPECT_EQ(world.Frees(), before) << "a destroy asked for frees nothing until the flush";
    RunFrames();
    EXPECT_EQ(seenInOnDestroy, before) << "OnDestroy runs before the frees";
    // Taken as a new baseline. The checks ask just for a rise, not for how much one freed object
    // or component adds.
    const uint64_t afterObject = world.Frees();
    EXPECT_GT(afterObject, before);

    world.Destroy(component);
    world.FlushDestroys();
    EXPECT_GT(world.Frees(), afterObject) << "freeing a component alone counts too";
}

// OnDisable answers an earlier OnEnable. Switching the component off already used it up, so the
// destroy has OnDestroy alone left to run.
TEST_F(SceneTest, DisabledComponentGetsOnlyOnDestroy) {
    auto& object = world.CreateObject("A");
    auto& a = AddRecorder(object, "a");
    a.SetEnabled(false);
    // Drops Awake, OnEnable and the OnDisable caused by SetEnabled, leaving the journal to the
    // destroy.
    Take();
    world.Destroy(object);
    RunFrames();
    EXPECT_THAT(Take(), ElementsAre("a.OnDestroy"));
}

// Uses no fixture, because SceneTest holds a world of its own and a second one throws. The world's
// destructor runs the same hooks as a flush and carries on until objects made by those hooks are
// gone too.
TEST(WorldShutdown, DestroysEverythingThroughTheHooks) {
    engine::Log::SetEchoToStderr(false);
    // Declared outside the block so that it outlives the world, whose destructor still writes to
    // it through the recorders.
    Journal journal;
    {
        engine::World world;
        EXPECT_THROW(engine::World second, std::logic_error) << "only one world at a time";
        auto& parent = world.CreateObject("Parent");
        parent.AddComponent<Recorder>(journal, "p");
        auto& child = world.CreateObject("Child", &parent.GetTransform());
        // The object made here is active at once, so it gets Awake and OnEnable, then OnDisable
        // and OnDestroy. It gets no Start, as no frame follows.
        child.AddComponent<Recorder>(journal, "c").onHook = [&](const std::string& hook) {
            if (hook == "OnDestroy") world.CreateObject("MadeWhileShuttingDown").AddComponent<Recorder>(journal, "m");
        };
        journal.clear();
    }
    EXPECT_THAT(journal, ElementsAre("p.OnDisable", "p.OnDestroy", "c.OnDisable", "c.OnDestroy", "m.Awake",
                                     "m.OnEnable", "m.OnDisable", "m.OnDestroy"));
    // The current world is cleared by the destructor; otherwise the next test could not make its
    // own.
    EXPECT_EQ(engine::World::CurrentOrNull(), nullptr);
}

}  // namespace
}  // namespace scene_test
