#include "engine/scene/object_pool.h"

#include <new>

namespace engine {

// Hands out slots cut from blocks, keeping a free list for each slot size. Allocate tries the slot
// freed last, then the unused rest of the newest block, then a new block. Both calls work out the
// size class from the byte count, so Free needs the count given to Allocate.
ObjectPool::~ObjectPool() = default;

ObjectPool& ObjectPool::Shared() {
    // Never destroyed: objects of static lifetime may be freed after every other static is gone.
    static ObjectPool* pool = new ObjectPool;
    return *pool;
}

void* ObjectPool::Allocate(std::size_t bytes) {
    if (bytes == 0 || bytes > kLargest) return ::operator new(bytes);
    // Rounds up to a whole step: 40 bytes take a 48-byte slot, which is class index 2.
    const std::size_t slot = (bytes + kStep - 1) / kStep * kStep;
    std::lock_guard hold(lock_);
    SizeClass& kind = classes_[slot / kStep - 1];
    if (FreeSlot* freed = kind.freed) {
        kind.freed = freed->next;
        return freed;
    }
    if (kind.next == kind.end) {
        blocks_.push_back(std::unique_ptr<Line[]>(new Line[kBlockBytes / sizeof(Line)]));
        kind.next = blocks_.back()[0].bytes;
        // Ends at a whole number of slots, so that next meets end exactly: 48-byte slots use 65520
        // of 65536 bytes.
        kind.end = kind.next + kBlockBytes / slot * slot;
    }
    void* memory = kind.next;
    kind.next += slot;
    return memory;
}

void ObjectPool::Free(void* memory, std::size_t bytes) noexcept {
    if (!memory) return;
    if (bytes == 0 || bytes > kLargest) {
        ::operator delete(memory);
        return;
    }
    const std::size_t slot = (bytes + kStep - 1) / kStep * kStep;
    std::lock_guard hold(lock_);
    SizeClass& kind = classes_[slot / kStep - 1];
    kind.freed = ::new (memory) FreeSlot{kind.freed};
}

std::size_t ObjectPool::Blocks() const {
    std::lock_guard hold(lock_);
    return blocks_.size();
}

}  // namespace engine
