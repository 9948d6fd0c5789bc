// Stepped tasks: the waits, stopping, the end with their owner, and failures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/tasks/task.h"
#include "engine/time/time.h"
#include "tests/support/world_fixture.h"

namespace {

using ::testing::ElementsAre;
using Journal = std::vector<std::string>;

// Runs coroutine tasks on a component and checks, through one journal, when each of them resumes
// relative to the component's Update. StartTask runs a task at once up to its first wait; after
// that, one task pass a frame, later than the updates, resumes the tasks whose wait is over. The
// tests step frames with RunFrames and compare the entries in order, so an entry's place shows the
// frame and the phase it came from. Tasks belong to the component that started them and are kept
// by the world, which is where the tests ask whether they still run.
class Host : public engine::Component {
public:
    explicit Host(Journal& journal) : journal_(journal) {}
    void Note(std::string entry) { journal_.push_back(std::move(entry)); }

protected:
    void Update() override { Note("Update"); }

private:
    Journal& journal_;
};

// Sets a flag when the coroutine frame that holds it is destroyed.
struct FrameGuard {
    // Shared with the test, so the flag can still be read after the frame is gone.
    std::shared_ptr<bool> destroyed;
    ~FrameGuard() {
        if (destroyed) *destroyed = true;
    }
};

class TaskTest : public test::WorldTest {
protected:
    // Time is static and outlives the test: a scale of 0 or 2 set here would otherwise carry over
    // into the next one.
    void TearDown() override {
        WorldTest::TearDown();
        engine::Time::Reset();
    }
    // Hands the entries over and leaves the journal empty, so each expectation covers what
    // happened since the one before.
    Journal Take() { return std::exchange(journal, {}); }

    // Declared before host, because members are initialized in this order and host's initializer
    // passes the journal on to the component.
    Journal journal;
    Host& host = world.CreateObject("Host").AddComponent<Host>(journal);
};

// Notes a step before each wait, so with n steps "done" comes n passes after the start. With 2,
// "step 0" is written inside StartTask, "step 1" in the first frame and "done" in the second.
engine::Task Frames(Host* host, int steps) {
    for (int i = 0; i < steps; ++i) {
        host->Note("step " + std::to_string(i));
        co_await engine::NextFrame();
    }
    host->Note("done");
}

TEST_F(TaskTest, StartRunsToTheFirstWaitAndLaterStepsFollowUpdate) {
    engine::TaskHandle handle = host.StartTask(Frames(&host, 2));
    EXPECT_THAT(Take(), ElementsAre("step 0"));
    EXPECT_TRUE(world.Tasks().IsRunning(handle));
    RunFrames();
    EXPECT_THAT(Take(), ElementsAre("Update", "step 1"));
    RunFrames();
    EXPECT_THAT(Take(), ElementsAre("Update", "done"));
    EXPECT_FALSE(world.Tasks().IsRunning(handle));
    EXPECT_EQ(world.Tasks().Count(), 0u);
}

TEST_F(TaskTest, TaskWithoutWaitsEndsInsideStart) {
    // With zero steps the loop never reaches a wait, so the task is over before StartTask returns.
    // The handle tests true all the same: ask IsRunning, not the handle, whether a task is alive.
    engine::TaskHandle handle = host.StartTask(Frames(&host, 0));
    EXPECT_THAT(Take(), ElementsAre("done"));
    EXPECT_TRUE(handle) << "a handle is returned even for a task that ended at once";
    EXPECT_FALSE(world.Tasks().IsRunning(handle));
}

// The label is taken by value so that it lives in the coroutine frame; a reference to the caller's
// temporary would dangle after the first wait.
engine::Task Sleep(Host* host, std::string label, bool real, float seconds) {
    if (real) co_await engine::WaitRealSeconds(seconds);
    else co_await engine::WaitSeconds(seconds);
    host->Note(label + " at frame " + std::to_string(engine::Time::FrameCount()));
}

TEST_F(TaskTest, ScaledWaitsStandStillAtTimeScaleZeroAndRealWaitsGoOn) {
    engine::Time::SetTimeScale(0.0f);
    host.StartTask(Sleep(&host, "scaled", false, 0.25f));
    host.StartTask(Sleep(&host, "real", true, 0.25f));
    RunFrames(5);
    // Three frames reach 0.25 seconds and two do not. The real wait therefore ends at frame 3 even
    // though the scale is zero.
    EXPECT_THAT(Take(), ElementsAre("Update", "Update", "Update", "real at frame 3", "Update", "Update"));

    // The five stopped frames added nothing to the scaled wait, so it needs its full three frames
    // from here: 5 + 3 = 8.
    engine::Time::SetTimeScale(1.0f);
    RunFrames(3);
    EXPECT_THAT(Take(), ElementsAre("Update", "Update", "Update", "scaled at frame 8"));
}

TEST_F(TaskTest, ScaledWaitFollowsTheTimeScale) {
    engine::Time::SetTimeScale(2.0f);
    // At scale 2, 0.4 scaled seconds pass in 0.2 real ones, which the second frame reaches.
    host.StartTask(Sleep(&host, "scaled", false, 0.4f));
    RunFrames(2);
    EXPECT_THAT(Take(), ElementsAre("Update", "Update", "scaled at frame 2"));
}

TEST_F(TaskTest, WaitUntilPollsEveryPass) {
    bool flag = false;
    int polls = 0;
    // Pointers come in as parameters, not captures: parameters are copied into the coroutine
    // frame, while captures stay in the lambda object, a temporary that is gone when the task
    // resumes.
    host.StartTask([](Host* h, const bool* f, int* p) -> engine::Task {
        co_await engine::WaitUntil([f, p] {
            ++*p;
            return *f;
        });
        h->Note("condition met");
    }(&host, &flag, &polls));
    RunFrames(3);
    // One poll a frame and none inside StartTask, which would have made it 4.
    EXPECT_EQ(polls, 3);
    flag = true;
    RunFrames(2);
    EXPECT_THAT(Take(), ElementsAre("Update", "Update", "Update", "Update", "condition met", "Update"));
    // The fourth poll finds the flag set and the task goes on in that same pass; the fifth frame
    // no longer asks.
    EXPECT_EQ(polls, 4);
}

// The wait needs nothing from an operation but IsDone().
struct Operation {
    bool done = false;
    bool IsDone() const { return done; }
};

TEST_F(TaskTest, WaitDoneWaitsForAnOperation) {
    auto op = std::make_shared<Operation>();
    host.StartTask([](Host* h, std::shared_ptr<Operation> o) -> engine::Task {
        co_await engine::WaitDone(o);
        h->Note("loaded");
    }(&host, op));
    RunFrames(2);
    op->done = true;
    RunFrames();
    EXPECT_THAT(Take(), ElementsAre("Update", "Update", "Update", "loaded"));
}

// Never ends by itself, so the flag can turn true only when someone else destroys the frame. The
// guard is already in place when StartTask returns, because the body has run to its first wait by
// then.
engine::Task Guarded(Host* host, std::shared_ptr<bool> destroyed) {
    FrameGuard guard{std::move(destroyed)};
    for (;;) {
        co_await engine::NextFrame();
        host->Note("tick");  // a use-after-free here if the task outlived its owner
    }
}

TEST_F(TaskTest, StopByHandleEndsTheTaskAndFreesItsFrame) {
    auto destroyed = std::make_shared<bool>(false);
    engine::TaskHandle handle = host.StartTask(Guarded(&host, destroyed));
    RunFrames();
    host.StopTask(handle);
    // Checked before another frame runs: StopTask frees the coroutine frame itself and does not
    // leave it to the next pass.
    EXPECT_TRUE(*destroyed);
    EXPECT_FALSE(world.Tasks().IsRunning(handle));
    RunFrames();
    EXPECT_THAT(Take(), ElementsAre("Update", "tick", "Update"));
}

TEST_F(TaskTest, StopAllTasksEndsOnlyThatComponentsTasks) {
    auto& other = world.CreateObject("Other").AddComponent<Host>(journal);
    auto mine = std::make_shared<bool>(false), theirs = std::make_shared<bool>(false);
    host.StartTask(Guarded(&host, mine));
    other.StartTask(Guarded(&other, theirs));
    host.StopAllTasks();
    EXPECT_TRUE(*mine);
    EXPECT_FALSE(*theirs);
    EXPECT_EQ(world.Tasks().Count(), 1u);
}

TEST_F(TaskTest, TaskEndsWhenItsOwnerIsDestroyed) {
    auto destroyed = std::make_shared<bool>(false);
    bool released = false;
    host.StartTask(Guarded(&host, destroyed));
    // This task's condition reads its owner: it must never be asked again once the owner is gone.
    host.StartTask([](Host* h, bool* r) -> engine::Task {
        co_await engine::WaitUntil([h, r] {
            h->Note("poll");
            return *r;
        });
    }(&host, &released));
    RunFrames();
    Take();
    world.Destroy(host.Owner());
    RunFrames();  // the task pass still sees a live owner; the object goes at the end of the frame
    // There is no "Update" entry: the destroyed object is no longer updated, yet its tasks get
    // this one last pass.
    EXPECT_THAT(Take(), ElementsAre("tick", "poll"));
    RunFrames(2);
    EXPECT_THAT(Take(), ElementsAre());
    EXPECT_TRUE(*destroyed);
    EXPECT_EQ(world.Tasks().Count(), 0u);
}

TEST_F(TaskTest, ExceptionEndsOnlyTheFailingTask) {
    host.StartTask([](Host* h) -> engine::Task {
        co_await engine::NextFrame();
        throw std::runtime_error("task blew up");
        h->Note("unreachable");
    }(&host));
    // Started behind the failing task, so its "step 1" in the first frame shows that the pass went
    // on after the throw.
    host.StartTask(Frames(&host, 2));
    RunFrames(3);
    EXPECT_THAT(Take(), ElementsAre("step 0", "Update", "step 1", "Update", "done", "Update"));
    EXPECT_THAT(logged, ElementsAre("stepped task failed: task blew up"));
    EXPECT_EQ(world.Tasks().Count(), 0u);
}

TEST_F(TaskTest, TaskStartedDuringThePassWaitsForTheNextPass) {
    host.StartTask([](Host* h) -> engine::Task {
        co_await engine::NextFrame();
        // The inner task runs to its first wait right here, in the middle of the pass, so "step 0"
        // comes before "spawner done". Were it resumed in the same pass, "done" would appear a
        // frame early.
        h->StartTask(Frames(h, 1));
        h->Note("spawner done");
    }(&host));
    RunFrames(2);
    EXPECT_THAT(Take(), ElementsAre("Update", "step 0", "spawner done", "Update", "done"));
}

TEST_F(TaskTest, TaskStoppingItselfDoesNotResumeAgain) {
    engine::TaskHandle* self = nullptr;
    engine::TaskHandle handle;
    self = &handle;
    // The body starts before handle is assigned, so the task gets the handle's address and reads
    // it only after its first wait, when the value is there.
    handle = host.StartTask([](Host* h, engine::TaskHandle* me) -> engine::Task {
        for (;;) {
            co_await engine::NextFrame();
            h->Note("once");
            // The call returns into the running coroutine, which loops to its next co_await and
            // stays suspended there for good.
            h->StopTask(*me);
        }
    }(&host, self));
    RunFrames(3);
    EXPECT_THAT(Take(), ElementsAre("Update", "once", "Update", "Update"));
}

}  // namespace
