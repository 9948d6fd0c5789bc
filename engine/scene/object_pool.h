// ObjectPool: where scene objects, components and their liveness cells live. Memory comes in
// blocks of slots of one size each (16-byte steps up to kLargest bytes); a new object takes the
// slot freed last of its size, or the next slot of the newest block. Objects made one after the
// other therefore sit side by side in creation order, each class with its own kind: a level's
// thousands of girls have their components, transforms and cells packed in a few blocks, and a
// pass over them walks memory in order instead of chasing pointers across the heap.
//
// - Object's operator new and delete (object.h) and Object's liveness cells come here; anything
//   larger than kLargest, or aligned more strictly than a cache line, goes to the global heap.
// - Blocks start on a cache line (kLineBytes), so a size that is a whole number of lines gets a
//   slot that starts on one: a class that a frame walks by the thousand is made alignas(kLineBytes)
//   and lays out what a frame reads first, and a frame then touches one line of it, not two.
// - Blocks are kept for the next objects of their size once their slots are freed, and go back
//   to the system only when the program ends.
// - Any thread may allocate and free (one lock); frames allocate nothing anyway.
// - In a sanitizer build Object takes the global heap instead, so that a use after free of an
//   object is still caught there; the pool itself works the same in every build.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class ObjectPool {
public:
    static constexpr std::size_t kLargest = 1024;
    static constexpr std::size_t kBlockBytes = 64 * 1024;
    static constexpr std::size_t kLineBytes = 64;

    ObjectPool() = default;
    ~ObjectPool();
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // The one pool behind every Object.
    static ObjectPool& Shared();

    void* Allocate(std::size_t bytes);
    // `bytes` is what was asked of Allocate for this pointer.
    void Free(void* memory, std::size_t bytes) noexcept;

    // Blocks taken from the global heap so far (for tests and benchmarks).
    std::size_t Blocks() const;

private:
    struct FreeSlot {
        FreeSlot* next;
    };
    struct SizeClass {
        FreeSlot* freed = nullptr;  // the slot freed last first
        std::byte* next = nullptr;  // the newest block's first unused slot
        std::byte* end = nullptr;
    };
    static constexpr std::size_t kStep = 16;
    struct alignas(kLineBytes) Line {
        std::byte bytes[kLineBytes];
    };

    mutable std::mutex lock_;
    SizeClass classes_[kLargest / kStep];
    std::vector<std::unique_ptr<Line[]>> blocks_;
};

// An allocator on the shared pool, for the liveness cells that Object makes with
// std::allocate_shared (their control blocks then sit next to each other too).
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}  // NOLINT: rebinding is implicit
    T* allocate(std::size_t n) { return static_cast<T*>(ObjectPool::Shared().Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { ObjectPool::Shared().Free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace engine
