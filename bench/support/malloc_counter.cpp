// A counter of the C heap's allocations, loaded before everything else with LD_PRELOAD: malloc,
// calloc, realloc and the aligned forms are counted as they pass on to glibc, whoever calls
// them (SDL, SDL_ttf, FreeType, the C++ runtime's operator new). The global operator new that
// alloc_counter.cpp counts cannot see the libraries' own allocations; this can. A benchmark
// reads the count through bench::MallocCount() (alloc_counter.h), which is empty when this
// library is not loaded.
//
//   LD_PRELOAD=build/lib/libcc_malloc_counter.so build/bin/bench_level
//
// With CC_ALLOC_BACKTRACE=1, an allocation made while an AllocationWatch lives prints its call
// stack too, as alloc_counter.cpp does for operator new.
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

std::atomic<uint64_t> g_count{0};
std::atomic<int> g_watches{0};
std::atomic<int> g_backtraces{-1};  // read from the environment on first use: getenv may not allocate
// The call stack is printed by backtrace(), which allocates the first time it runs.
__attribute__((tls_model("initial-exec"))) thread_local bool t_printing = false;

void Count() {
    g_count.fetch_add(1, std::memory_order_relaxed);
    if (g_watches.load(std::memory_order_relaxed) == 0 || t_printing) return;
    int traces = g_backtraces.load(std::memory_order_relaxed);
    if (traces < 0) {
        traces = std::getenv("CC_ALLOC_BACKTRACE") != nullptr;
        g_backtraces.store(traces, std::memory_order_relaxed);
    }
    if (!traces) return;
    t_printing = true;
    static const char kHead[] = "malloc:\n";
    if (write(2, kHead, sizeof kHead - 1) < 0) {
    }
    void* frames[32];
    backtrace_symbols_fd(frames, backtrace(frames, 32), 2);
    t_printing = false;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) uint64_t cc_malloc_count() { return g_count.load(std::memory_order_relaxed); }
__attribute__((visibility("default"))) void cc_malloc_watch(int change) {
    g_watches.fetch_add(change, std::memory_order_relaxed);
}

void* malloc(std::size_t size) {
    Count();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    Count();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    Count();
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    Count();
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(std::size_t size) {
    Count();
    return __libc_memalign(size_t(sysconf(_SC_PAGESIZE)), size);
}

}  // extern "C"
