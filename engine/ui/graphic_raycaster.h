// GraphicRaycaster: makes the canvas on its scene object reachable by pointer presses.
//
// Raycast(point) answers which graphic a press at a screen point (pixels from the top-left)
// lands on: the topmost (last drawn) graphic over all visible root canvases that carry an
// enabled raycaster, that is a raycast target and contains the point, and whose canvas groups
// all block raycasts. A group that does not block lets the press through to what lies behind;
// alpha plays no part.
#pragma once

#include "engine/math/vector.h"
#include "engine/reflect/class_builder.h"
#include "engine/scene/component.h"

namespace engine {

class Graphic;

class GraphicRaycaster : public Component {
public:
    GraphicRaycaster() = default;
    // The graphic hit, or nullptr.
    static Graphic* Raycast(Vec2 screenPoint);

    static void Describe(ClassBuilder<GraphicRaycaster>& c);
};

}  // namespace engine
