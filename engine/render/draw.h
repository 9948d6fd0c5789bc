// Drawing primitives on an SDL_Renderer shared by world sprites and UI graphics. Colours are
// 0..1 floats (non-finite parts count as 0); rectangles are pixels from the top-left.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/assets/pixel_source.h"
#include "engine/math/vector.h"
#include "engine/render/rect.h"

struct SDL_Renderer;

namespace engine {

class TextureCache;

// The picture a drawing takes from (the texture cache knows it by this object), its whole size
// in pixels, and the part of it to use (the whole picture when the part is empty).
struct ImageSource {
    std::shared_ptr<const PixelSource> pixels;
    int width = 0;
    int height = 0;
    Rect part;
};

struct ImageDraw {
    Rect dest;    // where the image lands, before rotation
    Color color;  // multiplies the pixels
    bool flipX = false;
    bool flipY = false;
    float angle = 0.0f;  // degrees clockwise on screen, around `center`
    Vec2 center;         // rotation centre, from dest's top-left
};

namespace detail {

uint8_t ToByte(float v);
void FillRect(SDL_Renderer* renderer, const Rect& rect, Color color);
void DrawImage(SDL_Renderer* renderer, TextureCache& textures, const ImageSource& image, const ImageDraw& draw);

}  // namespace detail
}  // namespace engine
