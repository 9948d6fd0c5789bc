// FramePool: where the coroutine frames of stepped tasks come from. A frame that ends is kept on
// a free list for its size and handed to the next task of that size, so a task started during
// play (a dialog line typed, a flourish) allocates nothing once one like it has run before.
// Frames of many sizes (more than kSizes) beyond the first ones go to the heap as usual.
// Main thread only, like the tasks themselves.
#pragma once

#include <cstddef>

namespace engine::detail {

class FramePool {
public:
    static void* Take(std::size_t size);
    static void Give(void* frame, std::size_t size) noexcept;
};

}  // namespace engine::detail
