/*
 * Keeps the coroutine frames of suspended tasks and resumes each one when its wait is over. Start
 * takes the frame from the Task and runs the first step; RunPass then resumes ready tasks, one
 * step per pass. Stopping only marks an entry, and DropStopped later destroys the frame. While
 * running_ is set that destruction is put off, so list indices hold and a task can stop itself.
 */
#include "engine/tasks/task_scheduler.h"

#include <algorithm>

#include "engine/log/guarded_call.h"
#include "engine/scene/component.h"
#include "engine/time/time.h"

namespace engine {

detail::WaitAwaiter WaitSeconds(float seconds) {
    // The deadline is fixed when this is called: at scaled time 10 with 0.5 seconds the task
    // resumes in the first pass at or after 10.5. Even a wait of 0 suspends until a later pass.
    return {TaskWait{TaskWait::Kind::ScaledUntil, Time::ScaledTime() + seconds, {}}};
}
detail::WaitAwaiter WaitRealSeconds(float seconds) {
    return {TaskWait{TaskWait::Kind::RealUntil, Time::RealtimeSinceStartup() + seconds, {}}};
}
detail::WaitAwaiter NextFrame() { return {TaskWait{TaskWait::Kind::NextFrame, 0.0, {}}}; }
detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {TaskWait{TaskWait::Kind::Condition, 0.0, std::move(condition)}};
}

TaskScheduler::~TaskScheduler() { Clear(); }

TaskHandle TaskScheduler::Start(Component& owner, Task task) {
    Task::Handle handle = task.Release();
    // An empty Task gives a handle with id 0, which tests false.
    if (!handle) return {};
    Entry entry{nextId_++, Ref<Component>(&owner), handle};
    TaskHandle result{entry.id};
    // A task that ends in its first step never enters the list. Its handle is still non-zero, but
    // IsRunning answers false for it.
    if (Step(entry)) {
        handle.destroy();
        return result;
    }
    entries_.push_back(entry);
    return result;
}

void TaskScheduler::Stop(TaskHandle handle) {
    for (auto& e : entries_)
        if (e.id == handle.id) e.stopped = true;
    DropStopped();
}

void TaskScheduler::StopAllOf(const Component& owner) {
    for (auto& e : entries_)
        if (e.owner.Get() == &owner) e.stopped = true;
    DropStopped();
}

bool TaskScheduler::IsRunning(TaskHandle handle) const {
    // A task stopped during a pass counts as ended at once, though its frame lives until the pass
    // is over.
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.id == handle.id && !e.stopped; });
}

bool TaskScheduler::Ready(const TaskWait& wait) {
    switch (wait.kind) {
        case TaskWait::Kind::None:
        case TaskWait::Kind::NextFrame: return true;
        case TaskWait::Kind::ScaledUntil: return Time::ScaledTime() >= wait.until;
        case TaskWait::Kind::RealUntil: return Time::RealtimeSinceStartup() >= wait.until;
        // A missing condition counts as met, since calling an empty std::function would throw.
        case TaskWait::Kind::Condition: return !wait.condition || wait.condition();
    }
    return true;
}

// Returns true when the task has ended, by returning or by an exception; destroying the frame is
// left to the caller.
bool TaskScheduler::Step(Entry& entry) {
    auto& promise = entry.handle.promise();
    // Drops the finished wait and its condition before resuming; the next co_await stores a new
    // one.
    promise.wait = {};
    entry.handle.resume();
    if (promise.error) {
        GuardedCall([&] { std::rethrow_exception(promise.error); }, [] { return "stepped task"; });
        return true;
    }
    return entry.handle.done();
}

void TaskScheduler::RunPass() {
    running_ = true;
    // Tasks started during the pass already ran their first step; they wait for the next pass.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.stopped) continue;
        // The owner is gone, so the frame is destroyed without being resumed.
        if (!e.owner) {
            e.stopped = true;
            continue;
        }
        bool ready = false;
        if (!GuardedCall([&] { ready = Ready(e.handle.promise().wait); },
                         [] { return "stepped task's wait condition"; })) {
            // A wait condition that throws ends its task, so it is not asked again in each later
            // pass.
            e.stopped = true;
            continue;
        }
        if (!ready) continue;
        Entry copy = e;  // a resumed task may start others, which can grow the list
        // Looked up by index again, because the step may have reallocated the list and left `e`
        // dangling.
        if (Step(copy)) entries_[i].stopped = true;
    }
    running_ = false;
    DropStopped();
}

void TaskScheduler::DropStopped() {
    if (running_) return;  // never destroy a frame while the pass may be inside it
    // Handles move to dead_ first, so no destructor runs while entries_ is being rearranged.
    std::erase_if(entries_, [&](const Entry& e) {
        if (e.stopped) dead_.push_back(e.handle);
        return e.stopped;
    });
    // A frame's destructors may stop other tasks (and come back here): each frame is taken off
    // the list before it is destroyed.
    while (!dead_.empty()) {
        Task::Handle h = dead_.back();
        dead_.pop_back();
        h.destroy();
    }
}

void TaskScheduler::Clear() {
    for (auto& e : entries_) e.stopped = true;
    // Lets DropStopped go ahead, which it would refuse while running_ is set.
    running_ = false;
    DropStopped();
}

}  // namespace engine
