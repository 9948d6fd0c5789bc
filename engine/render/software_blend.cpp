#include "engine/render/software_blend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Whether our loops may draw on `target` for `renderer`: SDL's software renderer, 32-bit pixels,
// blue first in memory, not locked away, drawn unscaled from the target's corner (as the draw
// list draws). `alpha` is
// set to whether the fourth byte is an alpha channel.
bool Straight(SDL_Renderer* renderer, SDL_Surface* target, bool& alpha) {
    SDL_RendererInfo info;
    if (!target || SDL_GetRendererInfo(renderer, &info) != 0 || std::strcmp(info.name, "software") != 0) return false;
    const SDL_PixelFormat* f = target->format;
    alpha = f->Amask == 0xff000000u;
    if (f->BytesPerPixel != 4 || f->Rmask != 0x00ff0000u || f->Gmask != 0x0000ff00u || f->Bmask != 0x000000ffu ||
        (f->Amask != 0 && !alpha) || SDL_MUSTLOCK(target))
        return false;
    float sx = 0.0f, sy = 0.0f;
    SDL_Rect view;
    SDL_RenderGetScale(renderer, &sx, &sy);
    SDL_RenderGetViewport(renderer, &view);
    return sx == 1.0f && sy == 1.0f && view.x == 0 && view.y == 0 && view.w >= target->w && view.h >= target->h;
}

// The blitter BlendCopy matches: SDL 2 up to the version it was checked against, on x86, where
// SDL blends 32-bit pixels with its MMX loop.
bool SdlBlendsAsChecked() {
#if defined(__x86_64__) || defined(__i386__)
    static const bool matches = [] {
        SDL_version v;
        SDL_GetVersion(&v);
        return v.major == 2 && v.minor <= 26 && SDL_HasMMX();
    }();
    return matches;
#else
    return false;
#endif
}

// One pixel of BlendCopy: `s` over `d`.
inline uint32_t BlendPixel(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24, keep = 255 - a;
    if (a == 0) return d;
    if (a == 255) return s;
    uint32_t out = ((255 * a) >> 8) + (((d >> 24) * keep) >> 8);
    for (int shift = 16; shift >= 0; shift -= 8)
        out = out << 8 | (((s >> shift & 0xff) * a >> 8) + ((d >> shift & 0xff) * keep >> 8));
    return out;
}

// A row of BlendCopy: `count` pixels of `src` over `dst`.
void BlendCopyRow(const uint32_t* src, uint32_t* dst, int count) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi32(255);
    const __m128i alphaLane = _mm_set_epi16(0xff, 0, 0, 0, 0xff, 0, 0, 0), inverse = _mm_set1_epi16(0xff);
    // Two pixels as eight 16-bit channels blended.
    auto blend = [&](__m128i s, __m128i d) {
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xff), 0xff);  // each pixel's alpha, four times
        __m128i fromSource = _mm_srli_epi16(_mm_mullo_epi16(s, _mm_or_si128(a, alphaLane)), 8);
        __m128i fromTarget = _mm_srli_epi16(_mm_mullo_epi16(d, _mm_xor_si128(a, inverse)), 8);
        return _mm_add_epi16(fromSource, fromTarget);
    };
    for (; i + 4 <= count; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i a = _mm_srli_epi32(s, 24);
        __m128i none = _mm_cmpeq_epi32(a, zero), whole = _mm_cmpeq_epi32(a, full);
        __m128i mixed = _mm_packus_epi16(blend(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                         blend(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
        __m128i out = _mm_or_si128(_mm_andnot_si128(_mm_or_si128(none, whole), mixed),
                                   _mm_or_si128(_mm_and_si128(none, d), _mm_and_si128(whole, s)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
    }
#endif
    for (; i < count; ++i) dst[i] = BlendPixel(src[i], dst[i]);
}

}  // namespace

bool BlendFill(SDL_Renderer* renderer, SDL_Surface* target, const Rect& rect, Color color, const PixelBox& clip) {
    const uint8_t a = ToByte(color.a);
    bool alpha = false;
    if (a == 0 || a == 255 || !Straight(renderer, target, alpha)) return false;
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

bool BlendCopy(SDL_Renderer* renderer, SDL_Surface* target, const ImageCopy& copy, const PixelBox& clip) {
    bool alpha = false;
    if (!copy.exact || !copy.blend || copy.flip != 0 || copy.angle != 0.0f ||
        (copy.r & copy.g & copy.b & copy.a) != 255 || !SdlBlendsAsChecked() || !Straight(renderer, target, alpha))
        return false;
    Uint32 format = 0;
    int access = 0, w = 0, h = 0;
    if (SDL_QueryTexture(copy.texture, &format, &access, &w, &h) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
        access != SDL_TEXTUREACCESS_STREAMING)
        return false;
    const PixelBox from = copy.whole ? PixelBox{0, 0, w, h} : PixelBox{copy.srcX, copy.srcY, copy.srcW, copy.srcH};
    PixelBox inside;
    if (!Meet(from, PixelBox{0, 0, w, h}, inside) || !(inside == from)) return false;  // SDL would scale
    for (float v : {copy.dstX, copy.dstY})
        if (!(std::fabs(v) < 1e8f)) return false;
    const PixelBox to{int(copy.dstX), int(copy.dstY), int(copy.dstW), int(copy.dstH)};
    if (to.w != from.w || to.h != from.h) return false;
    PixelBox box;
    if (!Meet(to, clip, box) || !Meet(box, PixelBox{0, 0, target->w, target->h}, box)) return true;
    SDL_RenderFlush(renderer);  // what was drawn before lies beneath
    // The software renderer's streaming texture is its pixels: locking it lends them in place.
    SDL_Rect part{from.x + box.x - to.x, from.y + box.y - to.y, box.w, box.h};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(copy.texture, &part, &pixels, &pitch) != 0) return false;
    auto* row = static_cast<uint8_t*>(target->pixels) + size_t(box.y) * size_t(target->pitch) + size_t(box.x) * 4;
    for (int y = 0; y < box.h; ++y, row += target->pitch)
        BlendCopyRow(reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels) + size_t(y) * size_t(pitch)),
                     reinterpret_cast<uint32_t*>(row), box.w);
    SDL_UnlockTexture(copy.texture);
    return true;
}

}  // namespace engine::detail
