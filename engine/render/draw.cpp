#include "engine/render/draw.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/render/texture_cache.h"

namespace engine::detail {
namespace {
// Larger forms (a picture blown up past the screen) are scaled on the fly instead.
constexpr int64_t kMaxFittedPixels = 2560 * 1440;

// Cuts one axis of a scaled copy (texels [from, from + count) drawn over [at, at + size)) to the
// texels that reach [0, limit), on whole pixels; false when none does.
bool CutToOutput(int& from, int& count, float& at, float& size, int limit) {
    if (at >= 0.0f && at + size <= float(limit)) return true;
    double perTexel = double(size) / count;
    int first = std::max(0, int(std::floor(-at / perTexel)));
    int end = std::min(count, int(std::ceil((limit - at) / perTexel)));
    if (end <= first) return false;
    float left = std::round(float(at + first * perTexel)), right = std::round(float(at + end * perTexel));
    from += first;
    count = end - first;
    at = left;
    size = right - left;
    return size > 0.0f;
}

}  // namespace

uint8_t ToByte(float v) { return uint8_t(std::lround(std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f) * 255.0f)); }

void FillRect(SDL_Renderer* renderer, const Rect& rect, Color color) {
    uint8_t a = ToByte(color.a);
    if (a == 0 || !(rect.width > 0.0f) || !(rect.height > 0.0f)) return;
    SDL_SetRenderDrawColor(renderer, ToByte(color.r), ToByte(color.g), ToByte(color.b), a);
    SDL_FRect r{rect.x, rect.y, rect.width, rect.height};
    // An opaque fill blends to the same pixels, but the software renderer blends them one by one.
    if (a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_RenderFillRectF(renderer, &r);
    if (a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

bool ResolveImage(TextureCache& textures, const ImageSource& image, const ImageDraw& draw, int screenW, int screenH,
                  ImageCopy& out) {
    uint8_t a = ToByte(draw.color.a);
    if (a == 0 || !image.pixels || image.width <= 0 || image.height <= 0 || !(draw.dest.width > 0.0f) ||
        !(draw.dest.height > 0.0f))
        return false;
    SDL_Rect src{int(image.part.x), int(image.part.y), int(image.part.width), int(image.part.height)};
    bool whole = src.w <= 0 || src.h <= 0;
    SDL_FRect dst{draw.dest.x, draw.dest.y, draw.dest.width, draw.dest.height};
    if (draw.angle == 0.0f) {
        // Whole pixels, edge by edge: the software renderer copies without scaling only when the
        // sizes match exactly, and world-to-screen arithmetic leaves sizes a hair off them.
        float left = std::round(dst.x), top = std::round(dst.y);
        dst = {left, top, std::round(dst.x + dst.w) - left, std::round(dst.y + dst.h) - top};
        if (dst.w <= 0.0f || dst.h <= 0.0f) return false;
    }
    int flip = (draw.flipX ? SDL_FLIP_HORIZONTAL : 0) | (draw.flipY ? SDL_FLIP_VERTICAL : 0);
    if (draw.angle == 0.0f && flip == 0) {
        int fromX = whole ? 0 : src.x, fromY = whole ? 0 : src.y;
        int countX = whole ? image.width : src.w, countY = whole ? image.height : src.h;
        if ((float(countX) != dst.w || float(countY) != dst.h) && screenW > 0 && screenH > 0 &&
            (dst.x < 0.0f || dst.y < 0.0f || dst.x + dst.w > float(screenW) || dst.y + dst.h > float(screenH))) {
            if (!CutToOutput(fromX, countX, dst.x, dst.w, screenW) ||
                !CutToOutput(fromY, countY, dst.y, dst.h, screenH))
                return false;
            src = {fromX, fromY, countX, countY};
            whole = false;
        }
    }
    int shared = -1;  // the alpha all the picture's pixels share, or -1
    SDL_Texture* texture = nullptr;
    // A picture drawn scaled, mirrored, tinted or faded, unrotated, in a form that holds from
    // frame to frame is copied from a ready-made texture of that form. A fade needs one only for
    // pictures with alpha of their own or none: the others blend fast with an alpha modulation.
    TextureCache::Form form{src.x,      src.y,      whole ? 0 : src.w, whole ? 0 : src.h,
                            int(dst.w), int(dst.h), draw.flipX,        draw.flipY};
    int fromW = whole ? image.width : src.w, fromH = whole ? image.height : src.h;
    uint8_t r = ToByte(draw.color.r), g = ToByte(draw.color.g), b = ToByte(draw.color.b);
    bool reshaped = flip != 0 || form.w != fromW || form.h != fromH, tinted = r < 255 || g < 255 || b < 255;
    if (draw.angle == 0.0f && (reshaped || tinted || a < 255) && int64_t(form.w) * form.h <= kMaxFittedPixels) {
        if (a < 255 && textures.Get(image.pixels, &shared) && (shared < 0 || shared == 255)) form.alpha = a;
        if (tinted) form.r = r, form.g = g, form.b = b;
        if (reshaped || tinted || form.alpha < 255) {
            texture = textures.GetFitted(image.pixels, form, &shared);
            // Asked for first in the frame that makes the picture's texture, the form is made
            // with it (TextureCache::GetFitted). A mirror of the picture's size has the pixels a
            // mirror on the fly puts on the output, which costs a scratch surface each time, so
            // it is copied at once.
            if (!texture && !tinted && form.alpha == 255 && form.w == fromW && form.h == fromH &&
                textures.Get(image.pixels, &shared))
                texture = textures.GetFitted(image.pixels, form, &shared);
        }
        if (texture) {
            dst.w = float(form.w);
            dst.h = float(form.h);
            whole = true;
            flip = 0;
            reshaped = false;
            // What the form holds already.
            if (form.alpha < 255) a = 255;
            r = g = b = 255;
        }
    }
    if (!texture) texture = textures.Get(image.pixels, &shared);
    if (!texture) return false;
    // A texture whose pixels share an alpha below full has no alpha channel: it carries that
    // alpha in its modulation.
    if (shared >= 0 && shared < 255) {
        if (shared == 0) return false;
        a = uint8_t((a * shared + 127) / 255);
    }
    out = {};
    out.texture = texture;
    out.whole = whole;
    if (!whole) out.srcX = src.x, out.srcY = src.y, out.srcW = src.w, out.srcH = src.h;
    out.dstX = dst.x, out.dstY = dst.y, out.dstW = dst.w, out.dstH = dst.h;
    out.r = r, out.g = g, out.b = b, out.a = a;
    // Blending an opaque picture drawn at full alpha changes nothing but costs a lot in software.
    out.blend = !(shared == 255 && a == 255);
    out.flip = flip;
    out.angle = draw.angle;
    out.centerX = draw.center.x, out.centerY = draw.center.y;
    out.exact = !reshaped && draw.angle == 0.0f;
    return true;
}

bool ResolveFill(TextureCache& textures, const ImageSource& image, const ImageDraw& draw, Rect& rect, Color& color) {
    if (draw.angle != 0.0f || image.width <= 0 || image.height <= 0) return false;
    int shared = -1;
    std::optional<uint32_t> one = textures.OneColour(image.pixels, &shared);
    if (!one) return false;
    // The edges ResolveImage puts a copy on.
    float left = std::round(draw.dest.x), top = std::round(draw.dest.y);
    rect = {left, top, std::round(draw.dest.x + draw.dest.width) - left,
            std::round(draw.dest.y + draw.dest.height) - top};
    // A copy's channels are multiplied by their modulation and divided by 255, truncated. A
    // texture without alpha channel carries the alpha its pixels share in its modulation
    // (rounded, as ResolveImage does); a texture with one multiplies its pixels' alpha.
    auto modulated = [](uint32_t channel, float by) { return float(channel * ToByte(by) / 255) / 255.0f; };
    uint32_t a = ToByte(draw.color.a), own = *one >> 24;
    uint32_t alpha = shared >= 0 && shared < 255 ? (a * uint32_t(shared) + 127) / 255 : own * a / 255;
    color = {modulated(*one >> 16 & 0xff, draw.color.r), modulated(*one >> 8 & 0xff, draw.color.g),
             modulated(*one & 0xff, draw.color.b), float(alpha) / 255.0f};
    return true;
}

void IssueCopy(SDL_Renderer* renderer, const ImageCopy& copy) {
    SDL_SetTextureColorMod(copy.texture, copy.r, copy.g, copy.b);
    SDL_SetTextureAlphaMod(copy.texture, copy.a);
    SDL_SetTextureBlendMode(copy.texture, copy.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_Rect src{copy.srcX, copy.srcY, copy.srcW, copy.srcH};
    SDL_FRect dst{copy.dstX, copy.dstY, copy.dstW, copy.dstH};
    // The plain copy is much cheaper on the software renderer than the rotating one.
    if (copy.flip == 0 && copy.angle == 0.0f) {
        SDL_RenderCopyF(renderer, copy.texture, copy.whole ? nullptr : &src, &dst);
        return;
    }
    SDL_FPoint center{copy.centerX, copy.centerY};
    SDL_RenderCopyExF(renderer, copy.texture, copy.whole ? nullptr : &src, &dst, copy.angle, &center,
                      SDL_RendererFlip(copy.flip));
}

}  // namespace engine::detail
