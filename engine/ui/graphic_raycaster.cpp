/*
 * Finds the graphic under a point by walking the root canvases and letting each later match
 * overwrite the earlier one, so a walk is not cut short by a hit.
 */
#include "engine/ui/graphic_raycaster.h"

#include "engine/ui/canvas_walk.h"
#include "engine/ui/graphic.h"

namespace engine {

void GraphicRaycaster::Describe(ClassBuilder<GraphicRaycaster>& c) {
    c.Base<Component>();
    c.ComponentFactory();
}

Graphic* GraphicRaycaster::Raycast(Vec2 point) {
    RootCanvases canvases;
    Graphic* hit = nullptr;
    for (Canvas* canvas : canvases) {
        auto* raycaster = canvas->Owner().GetComponent<GraphicRaycaster>();
        if (!raycaster || !raycaster->Enabled() || !canvas->IsVisible()) continue;
        detail::WalkCanvas(*canvas, [&](const detail::UiNode& node) {
            if (!node.blocksRaycasts) return false;  // ANDed: nothing below blocks either
            // An object gives at most one hit, from its first graphic that passes every test.
            for (auto& c : node.object->Components()) {
                auto* g = dynamic_cast<Graphic*>(c.get());
                if (g && g->Enabled() && g->raycastTarget && node.screenRect.Contains(point)) {
                    hit = g;  // later in drawing order lies on top
                    break;
                }
            }
            // Children are visited even when this object misses the point, since they may extend
            // beyond its rectangle.
            return true;
        });
    }
    return hit;
}

}  // namespace engine
