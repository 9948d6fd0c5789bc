// GuardedCall: "log and go on". Runs a callback that the caller does not trust to return
// normally (a component hook, a frame hook, a stepped task, a listener, an animation event, a
// host message, a load whose failure leaves a fallback). An exception escaping it stops there
// and is reported, in one of two ways chosen by what the second argument takes:
// - `describe()` builds <what>, and the failure is logged at error level as
//     "<what> failed: <message>"                    for a std::exception
//     "<what> failed with an unknown exception"     for anything else
// - `report(reason)` is handed the failure's message ("unknown exception" for an exception that
//   is no std::exception) and logs it in the words the caller needs.
// Either is called only on failure, so a guarded call that succeeds costs no string. Returns
// whether the callback returned normally.
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

// What GuardedCall logs when `what` failed; `message` is null for an exception that is no
// std::exception.
void LogCallFailure(const std::string& what, const char* message);

namespace detail {

template <class Describe>
void ReportCallFailure(Describe& describe, const char* message) {
    if constexpr (std::is_invocable_v<Describe&, std::string_view>)
        describe(std::string_view(message ? message : "unknown exception"));
    else LogCallFailure(std::string(describe()), message);
}

}  // namespace detail

template <class Fn, class Describe>
bool GuardedCall(Fn&& fn, Describe&& describe) {
    try {
        std::forward<Fn>(fn)();
        return true;
    } catch (const std::exception& e) {
        detail::ReportCallFailure(describe, e.what());
    } catch (...) {
        detail::ReportCallFailure(describe, nullptr);
    }
    return false;
}

}  // namespace engine
