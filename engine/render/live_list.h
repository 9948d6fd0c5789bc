// LiveList<T>: the components of class T that are active and enabled right now, in the order
// they became so. A component adds itself in OnEnable and removes itself in OnDisable (the world
// always runs OnDisable before it frees a live component), so the list never holds a freed one.
// Drawing and raycasting walk these lists instead of the whole world. Main thread only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine::detail {

template <class T>
class LiveList {
public:
    static void Add(T* item) { Items().push_back(item); }
    static void Remove(T* item) { std::erase(Items(), item); }
    static const std::vector<T*>& All() { return Items(); }

private:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
};

// A process-wide counter giving every drawable a creation number: the last tie-break of every
// drawing order, so that equal sorting keys draw the same way on every run.
inline uint64_t NextSequence() {
    static uint64_t next = 0;
    return ++next;
}

}  // namespace engine::detail
