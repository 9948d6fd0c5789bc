#include "engine/platform/heap_trim.h"

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#define CC_HEAP_TRIM 1
#include <malloc.h>
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#undef CC_HEAP_TRIM
#endif
#endif

#include <algorithm>

namespace engine {
namespace {

struct TrimState {
    int frames = 0;
    size_t mostInUse = 0;  // since the last trim
};

TrimState& State() {
    static TrimState state;
    return state;
}

}  // namespace

size_t HeapTrim::BytesInUse() {
#ifdef CC_HEAP_TRIM
    // The main heap and the worker threads' arenas; large blocks of their own mapping are given
    // back when freed and are not counted.
    return mallinfo2().uordblks;
#else
    return 0;
#endif
}

bool HeapTrim::Trim() {
    State().mostInUse = BytesInUse();
#ifdef CC_HEAP_TRIM
    return malloc_trim(0) == 1;
#else
    return false;
#endif
}

bool HeapTrim::AfterFrame() {
#ifdef CC_HEAP_TRIM
    TrimState& s = State();
    if (++s.frames < kInterval) return false;
    s.frames = 0;
    size_t inUse = BytesInUse();
    s.mostInUse = std::max(s.mostInUse, inUse);
    if (s.mostInUse - inUse < kRelease) return false;
    return Trim();
#else
    return false;
#endif
}

}  // namespace engine
