// Counts heap allocations in a benchmark program (the global operator new is replaced there).
// Report allocations per operation with AllocCounter around the timed loop.
#pragma once

#include <cstdint>

namespace bench {

uint64_t AllocationCount();

}  // namespace bench
