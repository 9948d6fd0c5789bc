#include "engine/render/blend_fill.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/draw.h"

namespace engine::detail {
namespace {

// x / 255 rounded down, for x up to 255 * 255, in shifts and adds that fit 16 bits.
inline uint16_t DivideBy255(uint16_t x) { return uint16_t((x + 1 + (x >> 8)) >> 8); }

// Blends `bytes` bytes in place, byte i becoming byte * mul[i % 16] / 255 + add[i % 16]. The
// blocks of 16 are what the compiler turns into vector instructions.
void BlendBytes(uint8_t* p, size_t bytes, const uint8_t (&mul)[16], const uint8_t (&add)[16]) {
    size_t i = 0;
    for (; i + 16 <= bytes; i += 16)
        for (int k = 0; k < 16; ++k) p[i + k] = uint8_t(DivideBy255(uint16_t(p[i + k] * mul[k])) + add[k]);
    for (; i < bytes; ++i) p[i] = uint8_t(DivideBy255(uint16_t(p[i] * mul[i % 16])) + add[i % 16]);
}

}  // namespace

bool BlendFill(SDL_Renderer* renderer, SDL_Surface* target, const Rect& rect, Color color, const PixelBox& clip) {
    const uint8_t a = ToByte(color.a);
    if (!target || a == 0 || a == 255) return false;
    const SDL_PixelFormat* f = target->format;
    const bool alpha = f->Amask == 0xff000000u;
    if (f->BytesPerPixel != 4 || f->Rmask != 0x00ff0000u || f->Gmask != 0x0000ff00u || f->Bmask != 0x000000ffu ||
        (f->Amask != 0 && !alpha) || SDL_MUSTLOCK(target))
        return false;
    // The renderer's own rectangles, as the draw list leaves them: unscaled, from the target's corner.
    float sx = 0.0f, sy = 0.0f;
    SDL_Rect view;
    SDL_RenderGetScale(renderer, &sx, &sy);
    SDL_RenderGetViewport(renderer, &view);
    if (sx != 1.0f || sy != 1.0f || view.x != 0 || view.y != 0 || view.w < target->w || view.h < target->h)
        return false;
    for (float v : {rect.x, rect.y, rect.width, rect.height})
        if (!(std::fabs(v) < 1e8f)) return false;
    // The software renderer truncates the rectangle's edges and fills at least one pixel.
    PixelBox box{int(rect.x), int(rect.y), std::max(int(rect.width), 1), std::max(int(rect.height), 1)};
    if (!Meet(box, clip, box) || !Meet(box, PixelBox{0, 0, target->w, target->h}, box)) return true;
    SDL_RenderFlush(renderer);  // what was drawn before lies beneath

    // Bytes in memory: blue, green, red, then alpha or an unused byte.
    const uint8_t keep = uint8_t(255 - a);
    const uint8_t lane[4] = {uint8_t(ToByte(color.b) * a / 255), uint8_t(ToByte(color.g) * a / 255),
                             uint8_t(ToByte(color.r) * a / 255), alpha ? a : uint8_t(0)};
    uint8_t mul[16], add[16];
    for (int k = 0; k < 16; ++k) {
        mul[k] = k % 4 == 3 && !alpha ? 0 : keep;
        add[k] = lane[k % 4];
    }
    auto* row = static_cast<uint8_t*>(target->pixels) + size_t(box.y) * size_t(target->pitch) + size_t(box.x) * 4;
    for (int y = 0; y < box.h; ++y, row += target->pitch) BlendBytes(row, size_t(box.w) * 4, mul, add);
    return true;
}

}  // namespace engine::detail
