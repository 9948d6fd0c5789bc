// Graphic: the base of every UI component that draws (Image, Slider, Text). One graphic per
// scene object is drawn: the first enabled one.
//
// - color tints what the graphic draws; a button's tint (pressed, disabled) multiplies it.
// - raycastTarget: whether a pointer press can land on this graphic. A graphic catches a press
//   inside its rectangle when it is a raycast target and every canvas group above blocks
//   raycasts — alpha does not matter, so a fully transparent shown panel still catches clicks.
// Drawing happens in the canvas pass; the graphic is handed its rectangle and combined alpha.
#pragma once

#include "engine/math/vector.h"
#include "engine/reflect/class_builder.h"
#include "engine/render/rect.h"
#include "engine/scene/component.h"

namespace engine {

class DrawList;

// What a graphic draws with: the frame's draw list, the graphic's rectangle in pixels from the
// top-left, pixels per canvas unit there, and the canvas groups' combined alpha.
struct GraphicDraw {
    DrawList* list = nullptr;
    Rect rect;
    Vec2 scale{1.0f, 1.0f};
    float alpha = 1.0f;
};

class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;

    // color × the button tint × the groups' alpha: what drawing uses.
    Color DrawColor(float groupAlpha) const;
    void SetTint(Color tint) { tint_ = tint; }
    Color Tint() const { return tint_; }

    virtual void Draw(const GraphicDraw& draw) = 0;

    static void Describe(ClassBuilder<Graphic>& c);

protected:
    Graphic() = default;

private:
    Color tint_;
};

}  // namespace engine
