// Counts heap allocations in a program whose global operator new is replaced by
// alloc_counter.cpp (the benchmarks, and the test program that proves a frame allocates nothing).
// Read AllocationCount() before and after the code under watch and take the difference.
//
// To find where a counted allocation comes from, run the program with CC_ALLOC_BACKTRACE=1: every
// allocation made inside an AllocationWatch then prints its call stack on stderr.
//
// The libraries' own allocations (SDL's, SDL_ttf's) do not pass through operator new. Run with
// the malloc counter preloaded (malloc_counter.cpp) to count every allocation of the C heap too.
#pragma once

#include <cstdint>
#include <optional>

namespace bench {

uint64_t AllocationCount();
// Every malloc, calloc, realloc and aligned allocation so far, operator new's own included,
// when the malloc counter is preloaded; empty otherwise.
std::optional<uint64_t> MallocCount();

// While one lives, allocations print their call stack when CC_ALLOC_BACKTRACE is set.
class AllocationWatch {
public:
    AllocationWatch();
    ~AllocationWatch();
    AllocationWatch(const AllocationWatch&) = delete;
    AllocationWatch& operator=(const AllocationWatch&) = delete;
};

}  // namespace bench
