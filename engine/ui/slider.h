// Slider: a horizontal bar showing value (0..1) as a fill growing from the left edge.
//
// color paints the whole bar's background, fillColor the filled part. Sprites may replace
// either: the background sprite is stretched over the bar, the fill sprite is stretched to the
// bar's size and shows only its left part, as far as the value reaches. Values outside 0..1 are drawn clamped, a
// non-finite value as 0; the stored value is left as it was set.
#pragma once

#include <memory>

#include "engine/ui/graphic.h"

namespace engine {

class Sprite;

class Slider : public Graphic {
public:
    Slider() = default;
    float value = 0.0f;
    Color fillColor{0.2f, 0.8f, 0.3f, 1.0f};
    std::shared_ptr<Sprite> backgroundSprite;
    std::shared_ptr<Sprite> fillSprite;

    // The drawn fraction: value clamped to 0..1, 0 for NaN or infinities.
    float DrawnValue() const;

    void Draw(const GraphicDraw& draw) override;

    static void Describe(ClassBuilder<Slider>& c);
};

}  // namespace engine
