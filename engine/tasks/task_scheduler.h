// The world's list of running stepped tasks (see task.h). One pass per frame.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/object.h"
#include "engine/tasks/task.h"

namespace engine {

class Component;

class TaskScheduler {
public:
    TaskScheduler() = default;
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    TaskHandle Start(Component& owner, Task task);
    void Stop(TaskHandle handle);
    void StopAllOf(const Component& owner);
    bool IsRunning(TaskHandle handle) const;
    size_t Count() const { return entries_.size(); }

    // Resumes every task whose wait is over; drops finished, stopped and orphaned tasks.
    void RunPass();
    void Clear();

private:
    struct Entry {
        uint64_t id;
        Ref<Component> owner;
        Task::Handle handle;
        bool stopped = false;
    };
    static bool Ready(const TaskWait& wait);
    // Resumes once; returns true when the task is over (done or failed).
    static bool Step(Entry& entry);
    void DropStopped();

    std::vector<Entry> entries_;
    std::vector<Task::Handle> dead_;  // stopped frames being destroyed (kept: stopping allocates nothing)
    uint64_t nextId_ = 1;
    bool running_ = false;
};

}  // namespace engine
