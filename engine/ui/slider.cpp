/*
 * Paints a bar in two passes through one helper: the background at full width, then the fill over
 * it, cut to the drawn fraction.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/sprite.h"
#include "engine/render/draw_list.h"
#include "engine/render/sprite_source.h"

namespace engine {
namespace {

// Paints the left `fraction` of the bar: a sprite shows its own left part, not a squeezed whole.
void Paint(const GraphicDraw& draw, const std::shared_ptr<Sprite>& sprite, float fraction, Color color) {
    Rect rect = draw.rect;
    rect.width *= fraction;
    if (!sprite) {
        draw.list->Fill(rect, color);
        return;
    }
    detail::SpriteGeometry g = detail::GeometryOf(sprite);
    // Source and destination shrink by the same fraction, so the picture stays in place as the
    // value grows: at 0.25 a 200 pixel wide sprite shows its first 50 pixels. The source part
    // stays at least one pixel wide however small the fraction.
    g.source.part = {0.0f, 0.0f, std::max(1.0f, g.width * fraction), g.height};
    ImageDraw at;
    at.dest = rect;
    at.color = color;
    draw.list->Image(g.source, at);
}

}  // namespace

void Slider::Describe(ClassBuilder<Slider>& c) {
    c.Base<Graphic>();
    c.ComponentFactory();
    c.Field("value", &Slider::value);
    c.Field("fillColor", &Slider::fillColor);
    c.Field("backgroundSprite", &Slider::backgroundSprite);
    c.Field("fillSprite", &Slider::fillSprite);
}

// The finite test comes first because clamp would let NaN through and turn positive infinity into
// 1.
float Slider::DrawnValue() const { return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f; }

void Slider::Draw(const GraphicDraw& draw) {
    Paint(draw, backgroundSprite, 1.0f, DrawColor(draw.alpha));
    Color fill{fillColor.r * Tint().r, fillColor.g * Tint().g, fillColor.b * Tint().b,
               fillColor.a * Tint().a * draw.alpha};
    if (DrawnValue() > 0.0f) Paint(draw, fillSprite, DrawnValue(), fill);
}

}  // namespace engine
