// Timers: refusals, single and repeating runs, scaled and unscaled time, removal (also from
// inside a pass), failures, and actions whose owner is gone. The clock steps 0.25 s a frame.
#include <cctype>
#include <map>
#include <optional>

#include "basic/core/time_manager.h"
#include "core_fixture.h"

namespace core_test {
namespace {

using QORVA::Basic::TimeManager;
using ::testing::ElementsAre;

// Works on the timers of a started root, so time moves only when a test runs frames. startFrame
// makes the journaled times independent of the frames spent on starting the root.
class TimeManagerTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        timers = &StartedRoot().GetManager<TimeManager>();
        startFrame = engine::Time::FrameCount();
    }
    // An action that journals "<label>@<seconds since the test's start>".
    std::function<void()> Note(const std::string& label) {
        return [this, label] {
            // Counts frames, not scaled time, so the label keeps advancing at time scale zero. Six
            // frames of 0.25 s give 1.5, printed as "1.500000" and cut to "1.50"; four characters
            // are enough for times below ten seconds.
            double seconds = double(engine::Time::FrameCount() - startFrame) * clock.Step();
            calls.push_back(label + "@" + std::to_string(seconds).substr(0, 4));
        };
    }
    std::optional<std::string> Add(const std::string& label, float delay, int count, float interval,
                                   bool unscale = false) {
        return timers->AddTimeCallback(Note(label), delay, count, interval, unscale);
    }

    TimeManager* timers = nullptr;
    long long startFrame = 0;
};

TEST_F(TimeManagerTest, BadArgumentsAreRefusedSilently) {
    // A negative delay, an empty action and a count of 0 are each refused with nullopt. No timer
    // is left behind and no problem is reported, so the return value is the caller's only sign.
    EXPECT_EQ(Add("a", -0.5f, 1, -1), std::nullopt);
    EXPECT_EQ(timers->AddTimeCallback(nullptr, 0, 1, -1, false), std::nullopt);
    EXPECT_EQ(Add("a", 0, 0, -1), std::nullopt);
    EXPECT_EQ(timers->Count(), 0u);
    EXPECT_TRUE(problems.empty());
}

TEST_F(TimeManagerTest, RunsFollowDelayCountAndInterval) {
    struct Case {
        float delay;
        int count;
        float interval;
        Journal runs;
    };
    // In the last row 0.3 s is first reached at 0.50. The next 0.3 s count from there: 0.75 is
    // only 0.25 later, so the run falls at 1.00. Carrying the overshoot along would make it due at
    // 0.60 and run it at 0.75.
    const Case cases[] = {
        {0, 1, -1, {"t@0.25"}},  // delay 0: the next pass
        {1.5f, 3, 0.5f, {"t@1.50", "t@2.00", "t@2.50"}},
        {0, 5, -1, {"t@0.25"}},                     // an interval of -1 runs once whatever the count
        {0, 3, 0, {"t@0.25", "t@0.50", "t@0.75"}},  // interval 0: consecutive passes
        {0, 2, -0.5f, {"t@0.25", "t@0.50"}},        // between -1 and 0 acts like 0
        {0.3f, 2, 0.3f, {"t@0.50", "t@1.00"}},      // overshoot is dropped: each run counts from its frame
    };
    for (const Case& c : cases) {
        // Moved up for each case so that the expected times count from the moment its timer is
        // added.
        startFrame = engine::Time::FrameCount();
        ASSERT_TRUE(Add("t", c.delay, c.count, c.interval));
        // Sixteen frames are 4 s, well past the latest expected run at 2.50, so a surplus run
        // would show up in the journal.
        RunFrames(16);
        EXPECT_EQ(TakeCalls(), c.runs) << "delay " << c.delay << " count " << c.count << " interval " << c.interval;
        EXPECT_EQ(timers->Count(), 0u) << "every timer ends";
    }
}

TEST_F(TimeManagerTest, ScaledTimersStandStillAtTimeScaleZero) {
    engine::Time::SetTimeScale(0.0f);
    Add("scaled", 0.5f, 1, -1, false);
    Add("unscaled", 0.5f, 1, -1, true);
    // One second passes on the unscaled clock and none on the scaled one. The two frames after the
    // scale is restored supply the 0.5 s the scaled timer waits for, six frames after the start.
    RunFrames(4);
    EXPECT_THAT(TakeCalls(), ElementsAre("unscaled@0.50"));
    engine::Time::SetTimeScale(1.0f);
    RunFrames(2);
    EXPECT_THAT(TakeCalls(), ElementsAre("scaled@1.50"));
}

TEST_F(TimeManagerTest, GuidIsLowercaseHexInGroups) {
    std::string guid = Add("t", 1, 1, -1).value();
    ASSERT_EQ(guid.size(), 36u);
    EXPECT_THAT(guid, ::testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"));
}

TEST_F(TimeManagerTest, RemoveTimeCallbackMatchesExactlyAndOnlyLiveTimers) {
    std::string finished = Add("once", 0, 1, -1).value();
    std::string pending = Add("pending", 5, 1, -1).value();
    // This pass runs "once" and ends it, while "pending" has seconds to go. The two GUIDs
    // therefore stand for a dead and a live timer.
    RunFrames();
    EXPECT_FALSE(timers->RemoveTimeCallback(finished)) << "a finished timer is gone";
    std::string upper = pending;
    for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_FALSE(timers->RemoveTimeCallback(upper)) << "GUIDs compare case-sensitively";
    EXPECT_FALSE(timers->RemoveTimeCallback(""));
    EXPECT_TRUE(timers->RemoveTimeCallback(pending));
    EXPECT_FALSE(timers->RemoveTimeCallback(pending));
    EXPECT_EQ(timers->Count(), 0u);
}

TEST_F(TimeManagerTest, RemoveTimeCallbackTakesTheNewestOfEqualGuids) {
    engine::Random::Seed(3);
    std::string first = Add("first", 0, 1, -1).value();
    // The same seed draws the same GUID again, and the timers accept the duplicate. Removal then
    // has to choose: the newer timer goes and "first" still runs.
    engine::Random::Seed(3);
    ASSERT_EQ(Add("second", 0, 1, -1).value(), first);
    EXPECT_TRUE(timers->RemoveTimeCallback(first));
    RunFrames();
    EXPECT_THAT(TakeCalls(), ElementsAre("first@0.25"));
}

TEST_F(TimeManagerTest, TimerStartedByAnActionIsCountedFromTheNextPass) {
    // The inner timer has no delay, yet it sits out the pass that created it. It runs in the
    // following one, at 0.50 rather than 0.25.
    timers->AddTimeCallback([this] { Add("inner", 0, 1, -1); }, 0, 1, -1, false);
    RunFrames();
    EXPECT_THAT(TakeCalls(), ElementsAre());
    RunFrames();
    EXPECT_THAT(TakeCalls(), ElementsAre("inner@0.50"));
}

// Timers created oldest to newest as a, b, c, each due every pass; the pass walks c, b, a. The
// one named `remover` removes `target` in the first pass.
TEST_F(TimeManagerTest, RemovalInsideAPassNeverSkipsOrRepeatsALiveTimer) {
    struct Case {
        std::string remover;
        std::string target;
        Journal firstPass;
        Journal secondPass;
    };
    // The rows cover the running timer itself, one not yet visited and one already visited. When c
    // removes a, the first pass ends after b; when a removes c, c has already run and is missing
    // only from the second pass.
    const Case cases[] = {
        {"b", "b", {"c", "b", "a"}, {"c", "a"}},
        {"c", "a", {"c", "b"}, {"c", "b"}},
        {"a", "c", {"c", "b", "a"}, {"b", "a"}},
    };
    for (const Case& c : cases) {
        // With ten runs each, the timers of the previous case are still alive here; clearing and
        // starting again leaves only the three made below.
        QORVA::Basic::detail::ManagerAccess::Clear(*timers);
        QORVA::Basic::detail::ManagerAccess::Init(*timers);
        std::map<std::string, std::string> guids;
        bool armed = true;
        for (std::string label : {"a", "b", "c"}) {
            guids[label] = *timers->AddTimeCallback(
                [&, label] {
                    calls.push_back(label);
                    if (label == c.remover && std::exchange(armed, false)) {
                        // The removal must succeed in the row where b removes itself too: a timer
                        // can still be found by its GUID while its action runs.
                        EXPECT_TRUE(timers->RemoveTimeCallback(guids[c.target]));
                    }
                },
                0, 10, 0, false);
        }
        RunFrames();
        EXPECT_EQ(TakeCalls(), c.firstPass) << c.remover << " removes " << c.target;
        RunFrames();
        EXPECT_EQ(TakeCalls(), c.secondPass) << c.remover << " removes " << c.target;
    }
}

TEST_F(TimeManagerTest, ClearingTheTimersFromAnActionEndsThePassSafely) {
    Add("a", 0, 3, 0);
    // The pass goes from newest to oldest: c runs, then this action clears the list while the pass
    // is still in it. The older a is never reached, and the second frame finds no timers at all.
    timers->AddTimeCallback([this] { QORVA::Basic::detail::ManagerAccess::Clear(*timers); }, 0, 3, 0, false);
    Add("c", 0, 3, 0);
    RunFrames(2);
    EXPECT_THAT(TakeCalls(), ElementsAre("c@0.25"));
    EXPECT_EQ(timers->Count(), 0u);
    EXPECT_EQ(Add("late", 0, 1, -1), std::nullopt) << "no list until InitData runs again";
}

TEST_F(TimeManagerTest, ExceptionEndsThePassAndTheNextFrameStartsAgain) {
    bool fail = true;
    Add("older", 0, 2, 0);
    timers->AddTimeCallback(
        [&] {
            if (std::exchange(fail, false)) throw std::runtime_error("action failed");
            calls.push_back("thrower");
        },
        0, 1, -1, false);
    Add("newer", 0, 2, 0);
    RunFrames(2);
    // The first pass ends at the throw, before "older". The throwing timer stays although its
    // count is 1, so it runs in the second pass, where "newer" uses up its last run and "older"
    // gets its first.
    EXPECT_THAT(TakeCalls(), ElementsAre("newer@0.25", "newer@0.50", "thrower", "older@0.50"));
    // The failure surfaces once, as a failed Update of GameManager, and does not stop the frames
    // that follow.
    EXPECT_THAT(problems, ElementsAre("Update of GameManager failed: action failed"));
    RunFrames();
    EXPECT_THAT(TakeCalls(), ElementsAre("older@0.75"));
}

TEST_F(TimeManagerTest, ActionOfADestroyedOwnerDoesNothing) {
    auto& owner = world.CreateObject("Dialog").AddComponent<Holder>();
    engine::Ref<Holder> ref(&owner);
    // The timer does not know its owner, so it goes on after the destruction: its two remaining
    // runs find the Ref empty and do nothing, and then it ends by its count.
    timers->AddTimeCallback(
        [ref] {
            if (ref) ++ref->calls;
        },
        0.5f, 3, 0.5f, false);
    RunFrames(2);
    EXPECT_EQ(owner.calls, 1);
    world.Destroy(owner.Owner());
    RunFrames(6);  // with ASan, an action that touched the freed owner would be reported here
    EXPECT_EQ(timers->Count(), 0u);
}

TEST_F(TimeManagerTest, AnOwnedTimerDoesNotRunOnceItsOwnerIsGone) {
    auto& owner = world.CreateObject("Dialog").AddComponent<Holder>();
    Holder* plain = &owner;
    // Here the owner is handed to the timer along with the action. The action can then hold a
    // plain pointer without a test of its own, because it is not called once the owner is gone.
    auto guid = timers->AddTimeCallback(
        engine::Ref<engine::Object>(plain), [plain] { ++plain->calls; }, 0.5f, 3, 0.5f, false);
    ASSERT_TRUE(guid.has_value());
    EXPECT_EQ(guid->View().size(), 36u);
    RunFrames(2);
    EXPECT_EQ(owner.calls, 1);
    world.Destroy(owner.Owner());
    RunFrames(6);  // with ASan, a run on the freed owner would be reported here
    EXPECT_EQ(timers->Count(), 0u);
    EXPECT_FALSE(timers->RemoveTimeCallback(*guid)) << "the timer went with its owner";
}

}  // namespace
}  // namespace core_test
