// Animation events: the frame they fire in, their receivers and arguments, and what happens
// when a handler throws or destroys its object.
#include <gmock/gmock.h>

#include "anim_fixture.h"

namespace anim_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Pins down when and in what order events fire, by comparing the journal after a known number of
// 0.1 s frames. An event fires in the first frame whose end reaches its time, so the number after
// "@" is the time divided by 0.1, rounded up and at least 1. Failures show in `problems`, which
// holds the logged warnings and errors. Tests that loop over cases destroy their object and
// restart time before the next one.
TEST_F(AnimTest, EventsFireInTheFrameThatReachesTheirTime) {
    struct Case {
        float time;
        float length;
        bool loop;
        std::vector<std::string> calls;  // over 12 frames of 0.1 s
    };
    // An event at 0.25 misses frame 2 (0.2 s) and fires in frame 3. In a looping 0.5 s clip an
    // event at 0.2 comes due at 0.2, 0.7 and 1.2 s, so in frames 2, 7 and 12. One at 0 fires on
    // entry in frame 1 and then at each wrap, at 0.5 and 1.0 s.
    const Case cases[] = {
        {0.0f, 1.0f, false, {"Girl.Revive@1"}},
        {0.25f, 1.0f, false, {"Girl.Revive@3"}},
        {0.3f, 1.0f, false, {"Girl.Revive@3"}},  // 3 × 0.1 in floats still reaches 0.3
        {1.0f, 1.0f, false, {"Girl.Revive@10"}},
        {0.2f, 0.5f, true, {"Girl.Revive@2", "Girl.Revive@7", "Girl.Revive@12"}},
        {0.0f, 0.5f, true, {"Girl.Revive@1", "Girl.Revive@5", "Girl.Revive@10"}},
    };
    for (const Case& c : cases) {
        auto& animator = Animated("Girl", {State("Walk", c.length, c.loop, {Event(c.time, "Revive")})});
        RunFrames(12);
        EXPECT_THAT(TakeCalls(), ElementsAreArray(c.calls)) << "event at " << c.time << ", loop " << c.loop;
        world.Destroy(animator.Owner());
        // One frame clears the old object away before the count goes back to 0, so the next case
        // has the world to itself.
        RunFrames();
        RestartTime();
    }
}

TEST_F(AnimTest, AShortLoopingClipFiresOncePerRoundWithinOneFrame) {
    // The event comes due at 0.03, 0.07 and 0.11 s. The first two lie within the frame's 0.1 s, so
    // one step must go through several rounds.
    Animated("Girl", {State("Blink", 0.04f, true, {Event(0.03f, "Revive")})});
    RunFrames();
    EXPECT_EQ(TakeCalls().size(), 2u) << "the first 0.1 s passes 0.03 and 0.07";
}

TEST_F(AnimTest, EventsFollowScaledTime) {
    Animated("Girl", {State("Walk", 1.0f, false, {Event(0.2f, "Revive")})});
    engine::Time::SetTimeScale(0.0f);
    RunFrames(10);
    EXPECT_THAT(TakeCalls(), IsEmpty());
    // The ten stopped frames raised the frame count but not the clip's time. At half speed a frame
    // adds 0.05 s, so 0.2 s is reached four frames later, in frame 14.
    engine::Time::SetTimeScale(0.5f);
    RunFrames(4);
    EXPECT_THAT(TakeCalls(), ElementsAre("Girl.Revive@14"));
}

TEST_F(AnimTest, EventArgumentsFollowTheMethod) {
    auto say = Event(0.1f, "Say");
    say.stringParameter = "hello";
    auto count = Event(0.1f, "Count");
    count.intParameter = 7;
    // Count takes an int, so only intParameter is passed; the string must not turn up in the
    // journal. Both events share a time and fire in list order.
    count.stringParameter = "ignored";
    Animated("Girl", {State("Walk", 1.0f, false, {say, count})});
    RunFrames();
    EXPECT_THAT(TakeCalls(), ElementsAre("Girl.Say hello@1", "Girl.Count 7@1"));
}

TEST_F(AnimTest, AnEventReachesTheNearestObjectUpwardThatHasTheMethod) {
    auto& root = world.CreateObject("OpenBox");
    root.AddComponent<Receiver>();
    // Built by hand because Animated() would put a Receiver on the animator's own object, and the
    // search would end there instead of climbing to OpenBox.
    auto& child = world.CreateObject("BoxSp", &root.GetTransform());
    child.SetActive(false);
    auto& animator = child.AddComponent<engine::Animator>();
    animator.states = {State("Open", 0.2f, false, {Event(0.2f, "CloseBox"), Event(0.2f, "Vanish")})};
    child.SetActive(true);
    // The clip ends in frame 2; the two frames beyond it would show a second call or a repeated
    // warning.
    RunFrames(4);
    EXPECT_THAT(TakeCalls(), ElementsAre("OpenBox.CloseBox@2"));
    EXPECT_THAT(problems, ElementsAre(HasSubstr("'BoxSp': state 'Open', event 'Vanish' at 0.2 s: no component of "
                                                "'BoxSp' or its parents has that method")));
}

TEST_F(AnimTest, AThrowingEventIsLoggedAndTheFrameGoesOn) {
    // Revive at the same time shows that the rest of the clip's events still fire after the throw,
    // and "Other" that later animators are still stepped.
    Animated("Girl", {State("Walk", 1.0f, false, {Event(0.1f, "Boom"), Event(0.1f, "Revive")})});
    Animated("Other", {State("Walk", 1.0f, false, {Event(0.1f, "Revive")})});
    RunFrames(2);
    EXPECT_THAT(TakeCalls(), ElementsAre("Girl.Revive@1", "Other.Revive@1"));
    EXPECT_THAT(problems,
                ElementsAre(HasSubstr("'Girl', state 'Walk', event 'Boom' at 0.1 s failed: the handler broke")));
}

TEST_F(AnimTest, AnEventThatEndsItsObjectEndsTheStep) {
    for (const char* ender : {"DestroySelf", "Hide"}) {
        auto& animator =
            Animated("Girl", {State("Walk", 0.1f, false, {Event(0.1f, ender), Event(0.1f, "Revive")}, "Walk")});
        engine::Ref<engine::Animator> ref(&animator);
        RunFrames(3);
        EXPECT_THAT(TakeCalls(), ElementsAre("Girl." + std::string(ender) + "@1")) << ender;
        // After DestroySelf the Ref tests false and nothing is left to remove. After Hide the
        // object still exists, inactive, and has to be destroyed before the next round.
        if (ref) world.Destroy(ref->Owner());
        RunFrames();
        RestartTime();
    }
    EXPECT_THAT(problems, IsEmpty());
}

TEST_F(AnimTest, AnAnimatorWhoseObjectIsDestroyedThisFrameFiresNothing) {
    auto& animator = Animated("Girl", {State("Walk", 1.0f, false, {Event(0.0f, "Revive")})});
    // The event at time 0 would be due in the very next frame, so only the pending destruction
    // keeps it from firing.
    world.Destroy(animator.Owner());
    RunFrames(2);
    EXPECT_THAT(TakeCalls(), IsEmpty());
}

// Animators step in the order they were enabled; one disabled, destroyed or hiding itself during
// the pass is stepped no more, and the order of the others holds (one enabled again goes last).
TEST_F(AnimTest, AnimatorsStepInTheOrderTheyWereEnabledAsOthersComeAndGo) {
    auto once = [] { return std::vector{State("Play", 10.0f, false, {Event(0.0f, "Revive")})}; };
    auto& a = Animated("A", once());
    // B hides itself at 0.05 s, in the middle of the first pass; C and D behind it must still be
    // stepped in that frame.
    auto& b = Animated("B", std::vector{State("Play", 10.0f, false, {Event(0.0f, "Revive"), Event(0.05f, "Hide")})});
    auto& c = Animated("C", once());
    auto& d = Animated("D", std::vector{State("Play", 10.0f, false, {Event(0.0f, "Revive"), Event(0.25f, "Revive")})});
    RunFrames();
    EXPECT_THAT(TakeCalls(), ElementsAre("A.Revive@1", "B.Revive@1", "B.Hide@1", "C.Revive@1", "D.Revive@1"));
    c.SetEnabled(false);
    world.Destroy(a.Owner());
    RunFrames();
    // With A destroyed, B hidden and C disabled, only D is stepped. It stands at 0.2 s, short of
    // its event at 0.25.
    EXPECT_THAT(TakeCalls(), IsEmpty());
    EXPECT_NEAR(d.StateTime(), 0.2, 1e-6);
    EXPECT_NEAR(c.StateTime(), 0.1, 1e-6) << "a disabled animator is not stepped";
    b.Owner().SetActive(true);
    c.SetEnabled(true);
    RunFrames();
    // D kept its place and fires its 0.25 s event. B and C were enabled again in that order, so
    // they come after it, and both start over in their default state, which fires their event at 0
    // once more.
    EXPECT_THAT(TakeCalls(), ElementsAre("D.Revive@3", "B.Revive@3", "B.Hide@3", "C.Revive@3"));
    EXPECT_THAT(problems, IsEmpty());
}

}  // namespace
}  // namespace anim_test
