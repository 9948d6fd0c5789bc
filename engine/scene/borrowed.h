// Borrowed<T>: a scratch list on storage kept between calls. A hot path that builds a list on
// every call (the events due in an animation step, a click's listeners) borrows the kept vector
// and gives it back, emptied, at the end of the scope: once warm it allocates nothing. A nested
// call finds the storage lent out and starts with a vector of its own.
//
//   std::vector<Event> spare_;                 // a member of the owner
//   Borrowed<Event> due(spare_);
//   due.items.push_back(...);
#pragma once

#include <utility>
#include <vector>

namespace engine {

template <class T>
class Borrowed {
public:
    explicit Borrowed(std::vector<T>& spare) : items(std::exchange(spare, {})), spare_(spare) {}
    Borrowed(const Borrowed&) = delete;
    Borrowed& operator=(const Borrowed&) = delete;
    ~Borrowed() {
        items.clear();
        spare_ = std::move(items);
    }

    std::vector<T> items;

private:
    std::vector<T>& spare_;
};

}  // namespace engine
