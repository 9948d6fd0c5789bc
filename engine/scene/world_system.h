// WorldSystem: state that a folder above the scene keeps per world (the animators' step list),
// owned by the world instead of by a process-wide static, so two worlds never share it and a
// new world starts without the old one's.
//
// World::System<S>() makes the system on first use with S(World&) and returns it from then on;
// World::FindSystem<S>() answers without making one. The world frees its systems after its
// objects (whose OnDisable and destructors may still reach them) and before its frame hooks.
#pragma once

#include <cstddef>

namespace engine {

class WorldSystem {
public:
    virtual ~WorldSystem() = default;
};

namespace detail {

inline size_t NextWorldSystemIndex() {
    static size_t next = 0;
    return next++;
}

// A small number per system class, the same in every world: the slot of S in a world's list.
template <class S>
size_t WorldSystemIndex() {
    static const size_t index = NextWorldSystemIndex();
    return index;
}

}  // namespace detail
}  // namespace engine
