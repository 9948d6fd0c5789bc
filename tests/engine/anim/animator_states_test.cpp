// Animator states: the default state on every activation, triggers, and going on to the next
// state when a clip has played out.
#include <gmock/gmock.h>

#include "anim_fixture.h"

namespace anim_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Follows which state an animator is in and how far into it, as objects are switched on, triggered
// and played out. Enabling takes effect at once, while a trigger waits for the next frame, which
// enters the state at 0 and then steps it. StateTime therefore reads 0.1 after the frame that
// takes a trigger. Mistakes in the content do not stop an animator: it falls back or carries on,
// and the log gets a warning.
TEST_F(AnimTest, TheDefaultStateIsEnteredWheneverTheObjectBecomesActive) {
    auto& animator = Animated("Girl", {State("Walk", 1.0f, true), State("Captured", 2.0f, false)});
    EXPECT_EQ(animator.CurrentState(), "Walk") << "no default named: the first state";
    animator.SetTrigger("Captured");
    RunFrames(3);
    EXPECT_EQ(animator.CurrentState(), "Captured");
    EXPECT_NEAR(animator.StateTime(), 0.3, 1e-5);

    animator.Owner().SetActive(false);
    // No frame runs between this and the checks: activation alone puts the state and its time
    // back.
    animator.Owner().SetActive(true);
    EXPECT_EQ(animator.CurrentState(), "Walk");
    EXPECT_EQ(animator.StateTime(), 0.0);

    animator.defaultState = "Captured";
    // A new defaultState takes effect only at the next enabling. Switching the component off and
    // on counts as one, just as switching the object does.
    animator.SetEnabled(false);
    animator.SetEnabled(true);
    EXPECT_EQ(animator.CurrentState(), "Captured");
}

TEST_F(AnimTest, TriggersNameTheStateToEnter) {
    struct Case {
        std::vector<std::string> triggers;  // set in one frame, in this order
        std::string state;
        double time;
        bool warned;
    };
    // Walk has run for 0.5 s when the triggers are set. A valid one gives 0 + 0.1, even when it
    // names Walk itself, while an unknown one leaves Walk running to 0.6.
    const Case cases[] = {
        {{"Captured"}, "Captured", 0.1, false},
        {{"Captured", "Walk"}, "Walk", 0.1, false},  // the last one wins
        {{"Walk"}, "Walk", 0.1, false},              // the current state restarts
        {{"Nowhere"}, "Walk", 0.6, true},
    };
    for (const Case& c : cases) {
        // The list would otherwise carry the warnings of earlier cases into this one's count.
        problems.clear();
        auto& animator = Animated("Girl", {State("Walk", 2.0f, false), State("Captured", 2.0f, false)});
        RunFrames(5);
        for (auto& t : c.triggers) animator.SetTrigger(t);
        RunFrames();
        EXPECT_EQ(animator.CurrentState(), c.state) << c.triggers.back();
        EXPECT_NEAR(animator.StateTime(), c.time, 1e-5) << c.triggers.back();
        EXPECT_EQ(problems.size(), c.warned ? 1u : 0u) << c.triggers.back();
        if (c.warned) {
            EXPECT_THAT(problems[0], HasSubstr("'Girl': trigger 'Nowhere' names no state"));
        }
        world.Destroy(animator.Owner());
        RunFrames();
    }
}

TEST_F(AnimTest, ATriggerSetWhileInactiveIsDropped) {
    auto& animator = Animated("Girl", {State("Walk", 1.0f, true), State("Captured", 1.0f, false)});
    animator.Owner().SetActive(false);
    animator.SetTrigger("Captured");
    RunFrames();
    animator.Owner().SetActive(true);
    // This frame is needed: triggers are taken during a step, so a trigger that had been kept
    // would not show before it.
    RunFrames();
    EXPECT_EQ(animator.CurrentState(), "Walk");
}

TEST_F(AnimTest, APlayedOutClipGoesOnToTheNextStateOrStaysAtItsEnd) {
    auto& girl =
        Animated("Girl", {State("Walk", 1.0f, true), State("Captured", 0.3f, false, {Event(0.3f, "Revive")}, "Walk")});
    auto& box = Animated("Box", {State("Open", 0.2f, false, {Event(0.2f, "CloseBox")})});
    // Taken in frame 1, so the 0.3 s clip ends in frame 3, fires its end event and goes on to
    // Walk. The box has no next state and rests at 0.2 s from frame 2 on.
    girl.SetTrigger("Captured");
    RunFrames(3);
    EXPECT_EQ(girl.CurrentState(), "Walk");
    EXPECT_EQ(box.CurrentState(), "Open");
    EXPECT_NEAR(box.StateTime(), 0.2, 1e-6);
    // Ten more frames give a resting or finished clip the chance to fire its end event again.
    RunFrames(10);
    EXPECT_THAT(TakeCalls(), ElementsAre("Box.CloseBox@2", "Girl.Revive@3")) << "an end event fires once";
}

TEST_F(AnimTest, ContentMistakesAreReportedOnce) {
    auto& animator = Animated("Girl", {State("Walk", 1.0f, true, {}, ""), State("Walk", 1.0f, true),
                                       State("Captured", 0.1f, false, {}, "Gone")});
    animator.defaultState = "Missing";
    animator.SetEnabled(false);
    // A second enabling, this time with the bad default: the animator falls back to its first
    // state, and the doubled name is not reported again.
    animator.SetEnabled(true);
    EXPECT_EQ(animator.CurrentState(), "Walk");
    // Captured lasts one frame, so each round plays it out and looks for "Gone". The second round
    // must add no second warning.
    for (int i = 0; i < 2; ++i) {
        animator.SetTrigger("Captured");
        RunFrames(2);
    }
    EXPECT_THAT(problems,
                ElementsAre(HasSubstr("'Girl': two states are named 'Walk'"),
                            HasSubstr("'Girl': the default state 'Missing' is not one of its states"),
                            HasSubstr("'Girl': state 'Captured' goes on to 'Gone', which is not one of its states")));
}

}  // namespace
}  // namespace anim_test
