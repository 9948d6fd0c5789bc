// ScreenReveal: asks the render system to reveal the screen drawn from this frame on over a few
// frames, from the top down, instead of drawing it whole in one (RetainedFrame::Reveal): for a
// scene change that replaces every pixel, as entering a level does. A world system, so that the
// code that changes the scene needs no handle on the render system. Main thread only.
#pragma once

#include <utility>

#include "engine/scene/world_system.h"

namespace engine {

class World;

class ScreenReveal : public WorldSystem {
public:
    explicit ScreenReveal(World&) {}
    // The screen this frame draws is revealed.
    void Ask() { asked_ = true; }
    // Whether it was asked since the last Take.
    bool Take() { return std::exchange(asked_, false); }

private:
    bool asked_ = false;
};

}  // namespace engine
