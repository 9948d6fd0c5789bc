/*
 * Registers color and raycastTarget as fields and multiplies the colours channel by channel, with
 * the group alpha scaling only a.
 */
#include "engine/ui/graphic.h"

namespace engine {

void Graphic::Describe(ClassBuilder<Graphic>& c) {
    c.Base<Component>();
    c.Field("color", &Graphic::color);
    c.Field("raycastTarget", &Graphic::raycastTarget);
}

Color Graphic::DrawColor(float groupAlpha) const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * groupAlpha};
}

}  // namespace engine
