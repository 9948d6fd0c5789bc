// Object: the base of everything in a scene (scene objects and components) and of whatever else
// code refers to past a call (the UI panels), and Ref<T>, the weak handle through which anything
// outside a call refers to one.
//
// - Every Object owns a small shared liveness cell. A Ref<T> shares the cell, never the object:
//   once the object is freed the cell is cleared and every Ref to it tests false.
// - Copying a Ref costs one reference-count increment and never allocates.
// - A Ref is the only way to keep an object past the call that handed it to you; closures given
//   to timers, buses, buttons or the host hold Refs and do nothing once the target is gone.
#pragma once

#include <memory>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
struct LifeCell {
    Object* object = nullptr;
};
}  // namespace detail

class Object {
public:
    Object() : life_(std::make_shared<detail::LifeCell>(detail::LifeCell{this})) {}
    virtual ~Object() { life_->object = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<detail::LifeCell>& Life() const { return life_; }

private:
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
