// GuardedCall: "log and go on". Runs a callback that the caller does not trust to return
// normally (a component hook, a frame hook, a stepped task, a listener, an animation event, a
// host message). An exception escaping it is logged at error level and stops there:
//   "<what> failed: <message>"                    for a std::exception
//   "<what> failed with an unknown exception"     for anything else
// `describe` builds <what> and is called only on failure, so a guarded call that succeeds costs
// no string. Returns whether the callback returned normally.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace engine {

// What GuardedCall logs when `what` failed; `message` is null for an exception that is no
// std::exception.
void LogCallFailure(const std::string& what, const char* message);

template <class Fn, class Describe>
bool GuardedCall(Fn&& fn, Describe&& describe) {
    try {
        std::forward<Fn>(fn)();
        return true;
    } catch (const std::exception& e) {
        LogCallFailure(std::string(describe()), e.what());
    } catch (...) {
        LogCallFailure(std::string(describe()), nullptr);
    }
    return false;
}

}  // namespace engine
