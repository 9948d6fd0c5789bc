// A headless output with the render system and the GUI pass over a world stepped by hand; for
// the GUI tests and the tests of what draws with it.
#pragma once

#include <memory>

#include "engine/gui/gui_pass.h"
#include "engine/render/render_system.h"
#include "engine/render/video_output.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"

namespace gui_test {

struct HeadlessGui {
    HeadlessGui(int width, int height, double step)
        : video(engine::VideoOutput::OpenHeadless(width, height)),
          world(std::make_unique<engine::World>()),
          render(std::make_unique<engine::RenderSystem>(*world, *video)),
          gui(std::make_unique<engine::GuiPass>(*world, *video)),
          clock(step) {}
    ~HeadlessGui() {
        gui.reset();
        render.reset();
        world.reset();
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) world->RunFrame(clock);
    }
    static bool Drawn(engine::Rgba8 p) { return p.r != 0 || p.g != 0 || p.b != 0; }
    bool DrawnAt(int x, int y) const { return Drawn(video->PixelAt(x, y)); }

    std::unique_ptr<engine::VideoOutput> video;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::RenderSystem> render;
    std::unique_ptr<engine::GuiPass> gui;
    engine::FixedStepClock clock;
};

}  // namespace gui_test
