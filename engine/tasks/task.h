// Stepped tasks: C++20 coroutines that a component runs over several frames.
//
//   engine::Task TypeLine(Ref<Text> text, std::string line) {
//       for (...) { text->SetText(...); co_await engine::WaitSeconds{0.05f}; }
//   }
//   TaskHandle h = component.StartTask(TypeLine(...));
//
// - StartTask runs the task at once up to its first wait; later steps run in the world's task
//   pass, once per frame at most, after the components' Update.
// - Waits: WaitSeconds (scaled time), WaitRealSeconds (real time), NextFrame, WaitUntil(cond),
//   and WaitDone(operation) for anything with a bool IsDone() (an asynchronous load).
// - A task ends when it returns, when it is stopped by handle, or when its owner is destroyed
//   (its coroutine frame is then destroyed without being resumed).
// - An exception escaping a task is logged at error level and ends that task only.
// - Coroutine frames come from a pool of ended ones (frame_pool.h).
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/tasks/frame_pool.h"

namespace engine {

struct TaskWait {
    enum class Kind { None, NextFrame, ScaledUntil, RealUntil, Condition };
    Kind kind = Kind::None;
    double until = 0.0;
    std::function<bool()> condition;
};

class Task {
public:
    struct promise_type {
        TaskWait wait;
        std::exception_ptr error;

        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        // Frames are recycled (frame_pool.h): starting a task in play allocates nothing.
        static void* operator new(std::size_t size) { return detail::FramePool::Take(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { detail::FramePool::Give(frame, size); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Task() { Destroy(); }

    // Gives up ownership of the coroutine frame (to the scheduler).
    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct TaskHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(TaskHandle, TaskHandle) = default;
};

namespace detail {
struct WaitAwaiter {
    TaskWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
}  // namespace detail

detail::WaitAwaiter WaitSeconds(float seconds);      // scaled game time
detail::WaitAwaiter WaitRealSeconds(float seconds);  // real time, whatever the time scale
detail::WaitAwaiter NextFrame();
detail::WaitAwaiter WaitUntil(std::function<bool()> condition);

template <class Operation>
detail::WaitAwaiter WaitDone(std::shared_ptr<Operation> operation) {
    return WaitUntil([operation] { return !operation || operation->IsDone(); });
}

}  // namespace engine
