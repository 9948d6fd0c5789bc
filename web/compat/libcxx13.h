// The two C++20 pieces the browser build's C++ library (emscripten's libc++ 13) lacks, given to
// every source of that build (CMakeLists.txt includes this file first):
// - the coroutine types live in <experimental/coroutine>, in std::experimental; they are named
//   in std here, where the compiler and engine/tasks/task.h look for them;
// - std::from_chars and std::to_chars handle whole numbers only; the floating-point forms are
//   made here of strtod/strtof and snprintf, which read and write the same plain decimal text in
//   the C locale the page runs in (to_chars: the shortest text that reads back as the value).
// - malloc_trim is in the C library (its allocator's) without being declared in <malloc.h>.
// Nothing of it is seen by the desktop or phone builds.
#pragma once

#if defined(__cplusplus) && defined(__EMSCRIPTEN__)
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <experimental/coroutine>
#include <string>
#include <system_error>

extern "C" int malloc_trim(size_t pad);

namespace std {

using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;

namespace compat_detail {

// std::from_chars's rules for the general format: no leading space or '+', no "0x" prefix; a
// value out of range is result_out_of_range with `value` kept.
template <class T, class Read>
from_chars_result FloatFromChars(const char* first, const char* last, T& value, Read read) {
    if (first == last || *first == ' ' || *first == '\t' || *first == '\n' || *first == '+')
        return {first, errc::invalid_argument};
    const char* digits = first + (*first == '-');
    if (last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        return {first, errc::invalid_argument};
    std::string text(first, last);  // strtod needs an end
    char* end = nullptr;
    errno = 0;
    T read_value = read(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE && (std::isinf(read_value) || read_value == 0)) return {stop, errc::result_out_of_range};
    value = read_value;
    return {stop, errc()};
}

}  // namespace compat_detail

inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return compat_detail::FloatFromChars(first, last, value, [](const char* s, char** e) { return std::strtod(s, e); });
}

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return compat_detail::FloatFromChars(first, last, value, [](const char* s, char** e) { return std::strtof(s, e); });
}

inline to_chars_result to_chars(char* first, char* last, double value) {
    char text[32];
    int length = 0;
    for (int digits = 1; digits <= 17; ++digits) {
        length = std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::isnan(value) || std::isinf(value) || std::strtod(text, nullptr) == value) break;
    }
    if (length < 0 || last - first < length) return {last, errc::value_too_large};
    std::memcpy(first, text, size_t(length));
    return {first + length, errc()};
}

}  // namespace std
#endif
