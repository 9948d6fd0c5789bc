// RectTransform: the layout rectangle of a UI scene object, relative to its parent's rectangle.
//
// Conventions (the usual UI layout model): anchors, pivot and positions are in the parent's
// space with y pointing up; anchorMin/anchorMax are fractions of the parent rectangle (0..1);
// the pivot is a fraction of the object's own rectangle; sizeDelta is the size beyond the
// anchors' span and anchoredPosition the pivot's offset from its anchor point, both in canvas
// units (pixels before the canvas scaler's factor). The transform's localScale (x, y) scales the
// rectangle around its pivot and everything below it.
//
// The parent rectangle is the nearest ancestor with a RectTransform; an object under a canvas
// without one passes its parent's rectangle on. The canvas's own object covers the canvas.
// Rectangles are computed when asked (drawing and raycasting do it once per frame).
#pragma once

#include "engine/math/vector.h"
#include "engine/reflect/class_builder.h"
#include "engine/render/rect.h"
#include "engine/scene/component.h"

namespace engine {

enum class RectEdge { Left, Right, Top, Bottom };

class RectTransform : public Component {
public:
    RectTransform() = default;
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100.0f, 100.0f};
    Vec2 anchoredPosition;

    // Puts the rectangle `inset` units in from one edge of the parent with `size` along that
    // axis, anchored to that edge (the other axis is untouched).
    void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);
    // Anchors (0,0)-(1,1), no offsets: the rectangle covers its parent.
    void Stretch();

    // This rectangle in screen pixels from the top-left, as drawing places it; an empty rect at
    // 0 when the object is not under a canvas.
    Rect ScreenRect() const;

    // --- Layout arithmetic, used by the canvas walk. `parent` is in pixels with y up; `scale`
    // is the pixels per canvas unit reached at the parent (canvas factor × parents' scales).
    Rect Layout(const Rect& parent, Vec2 scale) const;

    static void Describe(ClassBuilder<RectTransform>& c);
};

}  // namespace engine
