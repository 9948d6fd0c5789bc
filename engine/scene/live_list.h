// LiveList<T>: the components of class T that are active and enabled right now in one world, in
// the order they became so. It is a world system (world_system.h), so two worlds never see each
// other's components and a new world starts with empty lists.
//
// A component adds itself in OnEnable and removes itself in OnDisable (the world always runs
// OnDisable before it frees a live component, and frees its systems only after its objects), so
// the list never holds a freed one. Drawing, raycasting and audio walk these lists instead of the
// whole world. Main thread only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/scene/world.h"

namespace engine::detail {

template <class T>
class LiveList : public WorldSystem {
public:
    explicit LiveList(World&) {}

    static void Add(T& item) { item.Owner().GetWorld().template System<LiveList>().items_.push_back(&item); }
    // Also for an item that never joined: then there is nothing to do.
    static void Remove(T& item) {
        if (auto* list = item.Owner().GetWorld().template FindSystem<LiveList>()) std::erase(list->items_, &item);
    }
    static const std::vector<T*>& In(const World& world) {
        const auto* list = world.template FindSystem<LiveList>();
        return list ? list->items_ : Empty();
    }
    // The list of the world that exists now (World::Current()); empty while there is none.
    static const std::vector<T*>& InCurrent() {
        const World* world = World::CurrentOrNull();
        return world ? In(*world) : Empty();
    }

private:
    static const std::vector<T*>& Empty() {
        static const std::vector<T*> none;
        return none;
    }

    std::vector<T*> items_;
};

// A process-wide counter giving every drawable a creation number: the last tie-break of every
// drawing order, so that equal sorting keys draw the same way on every run.
inline uint64_t NextSequence() {
    static uint64_t next = 0;
    return ++next;
}

}  // namespace engine::detail
