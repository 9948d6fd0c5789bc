#include "engine/ui/canvas_pass.h"

#include <SDL.h>

#include "engine/render/render_system.h"
#include "engine/render/video_output.h"
#include "engine/ui/canvas_walk.h"
#include "engine/ui/graphic.h"

namespace engine {
namespace {

Graphic* DrawnGraphic(const SceneObject& object) {
    for (auto& c : object.Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->Enabled()) return g;
    return nullptr;
}

}  // namespace

void AddCanvasPass(RenderSystem& render) {
    render.AddOverlayPass([&world = render.GetWorld()](VideoOutput& output) { DrawCanvases(world, output); });
}

void DrawCanvases(const World& world, VideoOutput& output) {
    RootCanvases canvases(world);
    GraphicDraw draw;
    draw.renderer = output.Renderer();
    draw.textures = &output.Textures();
    for (Canvas* canvas : canvases) {
        if (!canvas->IsVisible()) continue;
        Rect area = detail::CanvasNode(*canvas).screenRect;
        SDL_Rect clip{int(area.x), int(area.y), int(area.width), int(area.height)};
        SDL_RenderSetClipRect(draw.renderer, &clip);
        detail::WalkCanvas(*canvas, [&](const detail::UiNode& node) {
            if (node.alpha <= 0.0f) return false;  // alpha multiplies: nothing below can show
            if (Graphic* g = DrawnGraphic(*node.object)) {
                draw.rect = node.screenRect;
                draw.scale = node.scale;
                draw.alpha = node.alpha;
                g->Draw(draw);
            }
            return true;
        });
        SDL_RenderSetClipRect(draw.renderer, nullptr);
    }
}

}  // namespace engine
