// Drawing primitives on an SDL_Renderer shared by world sprites and UI graphics. Colours are
// 0..1 floats (non-finite parts count as 0); rectangles are pixels from the top-left.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/math/vector.h"
#include "engine/render/rect.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class TextureCache;

// The pixels a drawing takes from: a surface, the object that owns it (the texture cache's key)
// and the part of the surface to use (the whole surface when the part is empty).
struct ImageSource {
    std::shared_ptr<const void> owner;
    SDL_Surface* surface = nullptr;
    Rect part;
};

struct ImageDraw {
    Rect dest;               // where the image lands, before rotation
    Color color;             // multiplies the pixels
    bool flipX = false;
    bool flipY = false;
    float angle = 0.0f;      // degrees clockwise on screen, around `center`
    Vec2 center;             // rotation centre, from dest's top-left
};

namespace detail {

uint8_t ToByte(float v);
void FillRect(SDL_Renderer* renderer, const Rect& rect, Color color);
void DrawImage(SDL_Renderer* renderer, TextureCache& textures, const ImageSource& image, const ImageDraw& draw);

}  // namespace detail
}  // namespace engine
