/*
 * Records the visible root canvases of a world into a draw list, each frame through the installed
 * pass or at once through DrawCanvases. Both go through RecordCanvases, which clips to a canvas's
 * area, walks its tree and hands each node's graphic the rectangle, scale and alpha worked out for
 * that node.
 */
#include "engine/ui/canvas_pass.h"

#include <SDL.h>

#include "engine/render/draw_list.h"
#include "engine/render/render_system.h"
#include "engine/render/video_output.h"
#include "engine/ui/canvas_walk.h"
#include "engine/ui/graphic.h"

namespace engine {
namespace {

// Only the first enabled graphic of an object is drawn; null when it has none.
Graphic* DrawnGraphic(const SceneObject& object) {
    for (auto& c : object.Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->Enabled()) return g;
    return nullptr;
}

}  // namespace

void AddCanvasPass(RenderSystem& render) {
    // The lambda holds a reference, so the world must outlive the pass.
    render.AddRecordedPass([&world = render.GetWorld()](DrawList& list) { RecordCanvases(world, list); });
}

void RecordCanvases(const World& world, DrawList& list) {
    RootCanvases canvases(world);
    GraphicDraw draw;
    draw.list = &list;
    for (Canvas* canvas : canvases) {
        if (!canvas->IsVisible()) continue;
        Rect area = detail::CanvasNode(*canvas).screenRect;
        list.SetClip(PixelBox{int(area.x), int(area.y), int(area.width), int(area.height)});
        detail::WalkCanvas(*canvas, [&](const detail::UiNode& node) {
            if (node.alpha <= 0.0f) return false;  // alpha multiplies: nothing below can show
            if (Graphic* g = DrawnGraphic(*node.object)) {
                draw.rect = node.screenRect;
                draw.scale = node.scale;
                draw.alpha = node.alpha;
                g->Draw(draw);
            }
            // An object without a graphic still lets the walk go on to its children.
            return true;
        });
        // Lifts the clip so that it does not cut whatever is recorded next.
        list.SetClip(std::nullopt);
    }
}

void DrawCanvases(const World& world, VideoOutput& output) {
    DrawList list = DrawList::Immediate(output.Renderer(), output.Textures(), output.Width(), output.Height());
    RecordCanvases(world, list);
}

}  // namespace engine
