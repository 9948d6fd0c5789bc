// Image: a sprite stretched over its rectangle, or, without a sprite, the rectangle filled with
// its colour. color tints the sprite; preserveAspect fits the sprite inside the rectangle
// without distorting it (centred); cover fills the whole rectangle without distorting it,
// leaving out what overflows (centred), so a backdrop fills a screen of any shape. cover wins
// over preserveAspect.
#pragma once

#include <memory>

#include "engine/ui/graphic.h"

namespace engine {

class Sprite;

class Image : public Graphic {
public:
    Image() = default;
    std::shared_ptr<Sprite> sprite;
    bool preserveAspect = false;
    bool cover = false;

    void Draw(const GraphicDraw& draw) override;

    static void Describe(ClassBuilder<Image>& c);
};

}  // namespace engine
