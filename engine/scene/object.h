// Object: the base of everything in a scene (scene objects and components) and of whatever else
// code refers to past a call (the UI panels), and Ref<T>, the weak handle through which anything
// outside a call refers to one.
//
// - Every Object owns a small shared liveness cell. A Ref<T> shares the cell, never the object:
//   once the object is freed the cell is cleared and every Ref to it tests false.
// - Copying a Ref costs one reference-count increment and never allocates.
// - A Ref is the only way to keep an object past the call that handed it to you; closures given
//   to timers, buses, buttons or the host hold Refs and do nothing once the target is gone.
// - Objects and their cells are allocated from the object pool (object_pool.h), so that those
//   made one after the other lie side by side in memory.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

#include "engine/scene/object_pool.h"

namespace engine {

class Object;

namespace detail {
struct LifeCell {
    Object* object = nullptr;
};
}  // namespace detail

class Object {
public:
    Object()
        : life_(std::allocate_shared<detail::LifeCell>(PoolAllocator<detail::LifeCell>{}, detail::LifeCell{this})) {}
    virtual ~Object() { life_->object = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // The destructor is virtual, so `size` is that of the class being freed.
    static void* operator new(std::size_t size) {
        return Pooled() ? ObjectPool::Shared().Allocate(size) : ::operator new(size);
    }
    static void operator delete(void* memory, std::size_t size) noexcept {
        if (Pooled()) ObjectPool::Shared().Free(memory, size);
        else ::operator delete(memory);
    }
    // A class aligned to a cache line (or less) has a size that is a whole number of its
    // alignment, so its pool slot is aligned too; one aligned past a line takes the global heap.
    static void* operator new(std::size_t size, std::align_val_t align) {
        return PooledAt(align) ? ObjectPool::Shared().Allocate(size) : ::operator new(size, align);
    }
    static void operator delete(void* memory, std::size_t size, std::align_val_t align) noexcept {
        if (PooledAt(align)) ObjectPool::Shared().Free(memory, size);
        else ::operator delete(memory, align);
    }

    const std::shared_ptr<detail::LifeCell>& Life() const { return life_; }

private:
    // A sanitizer build gives every object an allocation of its own, so a use after free is caught.
    static constexpr bool Pooled() {
#if defined(__SANITIZE_ADDRESS__)
        return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
        return false;
#else
        return true;
#endif
#else
        return true;
#endif
    }

    static constexpr bool PooledAt(std::align_val_t align) {
        return Pooled() && std::size_t(align) <= ObjectPool::kLineBytes;
    }

    std::shared_ptr<detail::LifeCell> life_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : life_(object ? object->Life() : nullptr) {}  // NOLINT: implicit by design
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT

    T* Get() const { return life_ && life_->object ? static_cast<T*>(life_->object) : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { life_.reset(); }

    // Identity of the referenced object, also after it is gone (two Refs to one object are equal).
    friend bool operator==(const Ref& a, const Ref& b) { return a.life_ == b.life_; }

private:
    std::shared_ptr<detail::LifeCell> life_;
};

// Casts a Ref down to a derived class; empty when the object is gone or not a T.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& ref) {
    return Ref<T>(dynamic_cast<T*>(ref.Get()));
}

}  // namespace engine
