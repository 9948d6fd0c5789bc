/*
 * Replaces the global operator new and delete so that each allocation through them adds one to an
 * atomic counter before the C heap serves it. The new forms meet in one helper and differ only in
 * alignment and in whether failure throws or returns null. While an AllocationWatch lives and
 * backtraces are switched on, that helper also writes the caller's stack to stderr. Counts and
 * watches are process-wide and relaxed, since they order no other data.
 */
#include "support/alloc_counter.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
std::atomic<uint64_t> g_allocations{0};
std::atomic<int> g_watches{0};
// Zero-initialized to false before this initializer runs, so allocations made by earlier static
// initializers are counted but never traced.
bool g_backtraces = std::getenv("CC_ALLOC_BACKTRACE") != nullptr;
thread_local bool t_printing = false;  // backtrace() may allocate the first time it runs

// Builds its text in a stack buffer and calls write directly, because an allocation here would
// come back through operator new. The longest line is 14 + 20 + 8 = 42 characters, within the 64.
void PrintStack(std::size_t size) {
    if (t_printing) return;
    t_printing = true;
    char head[64];
    int n = 0;
    for (const char* s = "allocation of "; *s; ++s) head[n++] = *s;
    char digits[24];
    int d = 0;
    // Digits come out lowest first, so 120 is stored as 0, 2, 1 and copied backwards below.
    // Testing after the first digit lets size 0 print as "0".
    do digits[d++] = char('0' + size % 10);
    while ((size /= 10) && d < 20);
    while (d) head[n++] = digits[--d];
    for (const char* s = " bytes:\n"; *s; ++s) head[n++] = *s;
    if (write(2, head, size_t(n)) < 0) {
    }
    void* frames[32];
    backtrace_symbols_fd(frames, backtrace(frames, 32), 2);
    t_printing = false;
}
}  // namespace

namespace bench {
namespace {
// The preloaded malloc counter's entry points, or nullptr.
template <class F>
F* Preloaded(const char* name) {
    return reinterpret_cast<F*>(dlsym(RTLD_DEFAULT, name));
}
uint64_t (*const g_mallocCount)() = Preloaded<uint64_t()>("cc_malloc_count");
void (*const g_mallocWatch)(int) = Preloaded<void(int)>("cc_malloc_watch");
}  // namespace

uint64_t AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }
std::optional<uint64_t> MallocCount() {
    if (!g_mallocCount) return std::nullopt;
    return g_mallocCount();
}
AllocationWatch::AllocationWatch() {
    g_watches.fetch_add(1, std::memory_order_relaxed);
    // The preloaded library keeps its own watch count, so it is told separately; the destructor
    // takes back both.
    if (g_mallocWatch) g_mallocWatch(1);
}
AllocationWatch::~AllocationWatch() {
    g_watches.fetch_sub(1, std::memory_order_relaxed);
    if (g_mallocWatch) g_mallocWatch(-1);
}
}  // namespace bench

// Every form of the global operator new is replaced and counted, and every form of delete frees
// what they made (a sanitizer otherwise sees its own new paired with this free).
namespace {
// Returns null on failure and leaves the reaction to the caller. The request is counted first, so
// a failed one counts too.
void* Counted(std::size_t size, std::size_t alignment) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_backtraces && g_watches.load(std::memory_order_relaxed) > 0) PrintStack(size);
    // malloc(0) may return null, which OrThrow would take for exhaustion.
    if (size == 0) size = 1;
    if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
    // The size is rounded up to a multiple of the alignment: 100 bytes at 64 become 163 / 64 * 64
    // = 128.
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}
void* OrThrow(void* p) {
    if (!p) throw std::bad_alloc();
    return p;
}
constexpr std::size_t kPlain = alignof(std::max_align_t);
}  // namespace

void* operator new(std::size_t size) { return OrThrow(Counted(size, kPlain)); }
void* operator new[](std::size_t size) { return OrThrow(Counted(size, kPlain)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Counted(size, kPlain); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Counted(size, kPlain); }
void* operator new(std::size_t size, std::align_val_t a) { return OrThrow(Counted(size, std::size_t(a))); }
void* operator new[](std::size_t size, std::align_val_t a) { return OrThrow(Counted(size, std::size_t(a))); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Counted(size, std::size_t(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Counted(size, std::size_t(a));
}
// free takes blocks from both malloc and aligned_alloc, and ignores null, so no delete form needs
// the size or alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
