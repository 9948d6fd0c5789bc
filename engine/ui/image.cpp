/*
 * Draws a plain tinted rectangle without a sprite, and otherwise the sprite stretched, cropped or
 * fitted. Cover narrows the part of the picture that is read, while preserveAspect shrinks the
 * destination; cover is tried first.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/assets/sprite.h"
#include "engine/render/draw_list.h"
#include "engine/render/sprite_source.h"

namespace engine {

void Image::Describe(ClassBuilder<Image>& c) {
    c.Base<Graphic>();
    c.ComponentFactory();
    c.Field("sprite", &Image::sprite);
    c.Field("preserveAspect", &Image::preserveAspect);
    c.Field("cover", &Image::cover);
}

void Image::Draw(const GraphicDraw& draw) {
    Color tint = DrawColor(draw.alpha);
    if (!sprite) {
        draw.list->Fill(draw.rect, tint);
        return;
    }
    detail::SpriteGeometry g = detail::GeometryOf(sprite);
    ImageDraw at;
    at.dest = draw.rect;
    at.color = tint;
    if (cover && g.width > 0.0f && g.height > 0.0f && draw.rect.width > 0.0f && draw.rect.height > 0.0f) {
        // The larger ratio leaves no gap: a 100x100 picture in a 200x100 rectangle gives k = 2 and
        // a shown part of 100x50, starting 25 down.
        float k = std::max(draw.rect.width / g.width, draw.rect.height / g.height);
        float w = draw.rect.width / k, h = draw.rect.height / k;  // the part shown, in picture pixels
        // A source part without width stands for the whole picture.
        Rect whole = g.source.part.width > 0.0f ? g.source.part : Rect{0.0f, 0.0f, g.width, g.height};
        g.source.part = {whole.x + (whole.width - w) * 0.5f, whole.y + (whole.height - h) * 0.5f, w, h};
    } else if (preserveAspect && g.width > 0.0f && g.height > 0.0f) {
        // The smaller ratio keeps the picture inside: the same sizes give k = 1 and a 100x100
        // destination moved 50 to the right.
        float k = std::min(draw.rect.width / g.width, draw.rect.height / g.height);
        at.dest = {draw.rect.x + (draw.rect.width - g.width * k) * 0.5f,
                   draw.rect.y + (draw.rect.height - g.height * k) * 0.5f, g.width * k, g.height * k};
    }
    draw.list->Image(g.source, at);
}

}  // namespace engine
