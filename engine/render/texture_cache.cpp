#include "engine/render/texture_cache.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/log/log.h"

namespace engine {

TextureCache::~TextureCache() { Reset(nullptr); }

namespace {

// Whether every pixel has full alpha; a surface without an alpha channel always has.
bool FullyOpaque(SDL_Surface* surface) {
    const SDL_PixelFormat* f = surface->format;
    if (!f->Amask) return true;
    if (f->BytesPerPixel != 4 || SDL_MUSTLOCK(surface)) return false;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if ((row[x] & f->Amask) != f->Amask) return false;
    }
    return true;
}

// A texture in the renderer's own first format: the software renderer copies and blends a
// texture of its target's pixel layout on its fast paths, other layouts pixel by pixel.
SDL_Texture* MakeTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.num_texture_formats == 0 ||
        info.texture_formats[0] == surface->format->format || SDL_ISPIXELFORMAT_FOURCC(info.texture_formats[0]))
        return SDL_CreateTextureFromSurface(renderer, surface);
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, info.texture_formats[0], 0);
    if (!converted) return SDL_CreateTextureFromSurface(renderer, surface);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, converted);
    SDL_FreeSurface(converted);
    return texture;
}

}  // namespace

SDL_Texture* TextureCache::Get(const std::shared_ptr<const void>& owner, SDL_Surface* surface, bool* opaque) {
    if (!owner || !surface || !renderer_) return nullptr;
    auto it = entries_.find(owner.get());
    if (it != entries_.end()) {
        Entry& e = it->second;
        // The same owner and surface: the common case, no allocation.
        if (e.surface == surface && !e.owner.expired()) {
            if (opaque) *opaque = e.opaque;
            return e.texture;
        }
        if (e.texture) SDL_DestroyTexture(e.texture);
        entries_.erase(it);
    }
    if (entries_.size() >= sweepAt_) Sweep();
    SDL_Texture* texture = MakeTexture(renderer_, surface);
    if (!texture) {
        Log::Error(std::string("cannot make a texture of a ") + std::to_string(surface->w) + "x" +
                   std::to_string(surface->h) + " image: " + SDL_GetError());
    } else {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    // A failed texture is remembered as nullptr so that the error is not logged every frame.
    bool solid = texture && FullyOpaque(surface);
    entries_.emplace(owner.get(), Entry{owner, surface, texture, solid});
    if (opaque) *opaque = solid;
    return texture;
}

namespace {

// The part of `surface`, scaled to the form's size (nearest pixel, as the renderer's own scaling)
// and mirrored; nullptr when it cannot be made.
SDL_Surface* MakeFitted(SDL_Surface* surface, const TextureCache::Form& form) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, form.w, form.h, 32, surface->format->format);
    if (!out) return nullptr;
    SDL_Rect part{form.partX, form.partY, form.partW, form.partH};
    SDL_BlendMode mode;
    SDL_GetSurfaceBlendMode(surface, &mode);
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    int failed = SDL_BlitScaled(surface, form.partW > 0 ? &part : nullptr, out, nullptr);
    SDL_SetSurfaceBlendMode(surface, mode);
    if (failed || out->format->BytesPerPixel != 4) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    auto row = [out](int y) { return reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch); };
    if (form.flipX)
        for (int y = 0; y < out->h; ++y) std::reverse(row(y), row(y) + out->w);
    if (form.flipY)
        for (int y = 0; y < out->h / 2; ++y) std::swap_ranges(row(y), row(y) + out->w, row(out->h - 1 - y));
    return out;
}

}  // namespace

SDL_Texture* TextureCache::GetFitted(const std::shared_ptr<const void>& owner, SDL_Surface* surface, const Form& form,
                                     bool* opaque) {
    if (!owner || !surface || !renderer_ || form.w <= 0 || form.h <= 0) return nullptr;
    std::vector<Fitted>& forms = fitted_[owner.get()];
    for (Fitted& f : forms) {
        if (!(f.form == form)) continue;
        if (f.surface != surface || f.owner.expired()) {
            // Another picture at the same address: start over.
            FreeFitted(f);
            f = Fitted{owner, surface, form, nullptr, false, frame_};
            return nullptr;
        }
        bool askedBefore = f.askedFrame < frame_;
        f.askedFrame = frame_;
        if (!f.texture && askedBefore) {
            bool solid = false;
            if (!Get(owner, surface, &solid)) return nullptr;  // the picture itself cannot be drawn
            if (SDL_Surface* pixels = MakeFitted(surface, form)) {
                f.texture = MakeTexture(renderer_, pixels);
                SDL_FreeSurface(pixels);
                if (f.texture) SDL_SetTextureBlendMode(f.texture, SDL_BLENDMODE_BLEND);
                f.opaque = solid;
            }
        }
        if (opaque) *opaque = f.opaque;
        return f.texture;
    }
    forms.push_back(Fitted{owner, surface, form, nullptr, false, frame_});
    return nullptr;
}

void TextureCache::FreeFitted(Fitted& f) {
    if (f.texture) SDL_DestroyTexture(f.texture);
    f.texture = nullptr;
}

size_t TextureCache::FittedSize() const {
    size_t n = 0;
    for (auto& [key, forms] : fitted_) n += forms.size();
    return n;
}

void TextureCache::EndFrame() {
    ++frame_;
    for (auto it = fitted_.begin(); it != fitted_.end();) {
        std::erase_if(it->second, [this](Fitted& f) {
            bool stale = f.owner.expired() || frame_ - f.askedFrame > kKeepFrames;
            if (stale) FreeFitted(f);
            return stale;
        });
        it = it->second.empty() ? fitted_.erase(it) : std::next(it);
    }
}

void TextureCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    sweepAt_ = std::max<size_t>(64, entries_.size() * 2);
}

void TextureCache::Reset(SDL_Renderer* renderer) {
    for (auto& [key, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    entries_.clear();
    for (auto& [key, forms] : fitted_)
        for (Fitted& f : forms) FreeFitted(f);
    fitted_.clear();
    renderer_ = renderer;
    sweepAt_ = 64;
}

}  // namespace engine
