#include "engine/render/texture_cache.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/log/log.h"

namespace engine {

TextureCache::~TextureCache() { Reset(nullptr); }

SDL_Texture* TextureCache::Get(const std::shared_ptr<const void>& owner, SDL_Surface* surface) {
    if (!owner || !surface || !renderer_) return nullptr;
    auto it = entries_.find(owner.get());
    if (it != entries_.end()) {
        Entry& e = it->second;
        // The same owner and surface: the common case, no allocation.
        if (e.surface == surface && !e.owner.expired()) return e.texture;
        if (e.texture) SDL_DestroyTexture(e.texture);
        entries_.erase(it);
    }
    if (entries_.size() >= sweepAt_) Sweep();
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!texture) {
        Log::Error(std::string("cannot make a texture of a ") + std::to_string(surface->w) + "x" +
                   std::to_string(surface->h) + " image: " + SDL_GetError());
    } else {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    // A failed texture is remembered as nullptr so that the error is not logged every frame.
    entries_.emplace(owner.get(), Entry{owner, surface, texture});
    return texture;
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
    renderer_ = renderer;
    sweepAt_ = 64;
}

}  // namespace engine
