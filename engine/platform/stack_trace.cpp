/*
 * Turns the calling thread's return addresses into text with the C library's backtrace calls, or
 * gives an empty string where the build leaves them out.
 */
#include "engine/platform/stack_trace.h"

#if !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#include <execinfo.h>

#include <cstdlib>
#endif

namespace engine {

std::string CaptureStackTrace(int skip) {
    std::string out;
#if !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    void* frames[32];
    int count = backtrace(frames, 32);
    char** symbols = backtrace_symbols(frames, count);
    if (!symbols) return out;
    // Frame 0 is this function, so a skip of 2 starts at frame 3. Skipped frames still use up the
    // 32 slots.
    for (int i = 1 + skip; i < count; ++i) {
        out += symbols[i];
        out += '\n';
    }
    // The strings live inside this one block, so a single free releases them all.
    std::free(symbols);
#else
    (void)skip;
#endif
    return out;
}

}  // namespace engine
