// Drawing primitives on an SDL_Renderer shared by world sprites and UI graphics. Colours are
// 0..1 floats (non-finite parts count as 0); rectangles are pixels from the top-left.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/assets/pixel_source.h"
#include "engine/math/vector.h"
#include "engine/render/rect.h"

struct SDL_Renderer;
struct SDL_Texture;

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

// An image draw as the renderer is given it: the texture (a ready-made form or the picture's
// own), the part copied, where, with which modulation and blending. `exact` copies are 1:1
// (neither scaled, mirrored nor rotated on the fly), so cutting one with a narrower clip leaves
// the pixels inside the clip as they were; the others may sample differently when cut.
struct ImageCopy {
    SDL_Texture* texture = nullptr;
    int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
    bool whole = true;  // the whole texture (src unused)
    float dstX = 0.0f, dstY = 0.0f, dstW = 0.0f, dstH = 0.0f;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool blend = true;
    int flip = 0;  // SDL_RendererFlip bits
    float angle = 0.0f;
    float centerX = 0.0f, centerY = 0.0f;
    bool exact = true;
    friend bool operator==(const ImageCopy&, const ImageCopy&) = default;
};

uint8_t ToByte(float v);
void FillRect(SDL_Renderer* renderer, const Rect& rect, Color color);
// Chooses how `draw` is copied onto an output of screenW x screenH pixels (making the texture it
// needs); false when nothing would show. A picture scaled past the output's edges is cut to the
// texels that reach it: the software renderer would otherwise scale all of it into a scratch
// surface of the whole destination's size on every copy.
bool ResolveImage(TextureCache& textures, const ImageSource& image, const ImageDraw& draw, int screenW, int screenH,
                  ImageCopy& out);
void IssueCopy(SDL_Renderer* renderer, const ImageCopy& copy);
// A picture whose pixels are all one colour (a dimming overlay), drawn unrotated, becomes the
// fill that puts the same pixels on the output as its texture scaled over `draw.dest` would: its
// colour modulated as the renderer modulates a copy, on the copy's whole pixels. It needs no
// ready-made form of the destination's size. False (nothing set) for other pictures, rotated
// draws, and until the texture cache has made the picture's texture and so seen its pixels.
bool ResolveFill(TextureCache& textures, const ImageSource& image, const ImageDraw& draw, Rect& rect, Color& color);

}  // namespace detail
}  // namespace engine
