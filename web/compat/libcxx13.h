// The C++20 pieces the browser build's C++ library (emscripten's libc++ 13) lacks, given to every
// source of that build (CMakeLists.txt includes this file first):
// - the coroutine types live in <experimental/coroutine>, in std::experimental; they are named
//   in std here, where the compiler and engine/tasks/task.h look for them;
// - std::from_chars and std::to_chars handle whole numbers only; the floating-point forms are
//   made here (web_compat::) of strtod/strtof and snprintf, which read and write the same plain
//   decimal text in the C locale the page runs in;
// - malloc_trim is in the C library (its allocator's) without being declared in <malloc.h>.
// The desktop and phone builds use their own library's; the desktop's tests check web_compat
// against it (tests/web).
#pragma once

#ifdef __cplusplus
#include <charconv>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace web_compat {

// std::from_chars for the general format: no leading space or '+'; "0x1" reads as 0, stopping at
// the 'x' (no hexadecimal without the hex format); a value out of range is result_out_of_range;
// `value` is kept on every failure.
template <class T, class Read>
std::from_chars_result FloatFromChars(const char* first, const char* last, T& value, Read read) {
    if (first == last || std::isspace(static_cast<unsigned char>(*first)) || *first == '+')
        return {first, std::errc::invalid_argument};
    const char* digits = first + (*first == '-');
    // strtod would read hexadecimal after "0x": the text it sees ends there.
    const char* end_of_text = last;
    if (last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) end_of_text = digits + 1;
    std::string text(first, end_of_text);  // strtod needs an end
    char* end = nullptr;
    errno = 0;
    T read_value = read(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE && (std::isinf(read_value) || read_value == 0)) return {stop, std::errc::result_out_of_range};
    value = read_value;
    return {stop, std::errc()};
}

inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return FloatFromChars(first, last, value, [](const char* s, char** e) { return std::strtod(s, e); });
}

inline std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return FloatFromChars(first, last, value, [](const char* s, char** e) { return std::strtof(s, e); });
}

// std::to_chars(double) without a format: the fewest digits that read back as the value, written
// in fixed or scientific notation, whichever is shorter (fixed on a tie).
inline std::to_chars_result ToChars(char* first, char* last, double value) {
    std::string out;
    if (std::isnan(value)) out = std::signbit(value) ? "-nan" : "nan";
    else if (std::isinf(value)) out = value < 0 ? "-inf" : "inf";
    else if (value == 0) out = std::signbit(value) ? "-0" : "0";
    else {
        char text[40];
        for (int digits = 1; digits <= 17; ++digits) {
            std::snprintf(text, sizeof text, "%.*e", digits - 1, value);
            if (std::strtod(text, nullptr) == value) break;
        }
        std::string s = text;  // [-]d[.ddd]e(+|-)XX
        if (value < 0) s.erase(0, 1);
        const size_t e = s.find('e');
        const int exponent = std::atoi(s.c_str() + e + 1), magnitude = exponent < 0 ? -exponent : exponent;
        const std::string digits = s.substr(0, 1) + (e > 1 ? s.substr(2, e - 2) : "");
        const int count = int(digits.size());
        std::string scientific =
            s.substr(0, e) + (exponent < 0 ? "e-" : "e+") + (magnitude < 10 ? "0" : "") + std::to_string(magnitude);
        std::string fixed = exponent >= count - 1 ? digits + std::string(size_t(exponent - (count - 1)), '0')
                            : exponent >= 0
                                ? digits.substr(0, size_t(exponent + 1)) + "." + digits.substr(size_t(exponent + 1))
                                : "0." + std::string(size_t(-exponent - 1), '0') + digits;
        out = (value < 0 ? "-" : "") + (fixed.size() <= scientific.size() ? fixed : scientific);
    }
    if (last - first < std::ptrdiff_t(out.size())) return {last, std::errc::value_too_large};
    std::memcpy(first, out.data(), out.size());
    return {first + out.size(), std::errc()};
}

}  // namespace web_compat

#ifdef __EMSCRIPTEN__
#include <experimental/coroutine>

extern "C" int malloc_trim(size_t pad);

namespace std {

using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;

inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return web_compat::FromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return web_compat::FromChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return web_compat::ToChars(first, last, value);
}

}  // namespace std
#endif
#endif
