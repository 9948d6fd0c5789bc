// TextureCache: the textures one renderer made from surfaces that live elsewhere (sprites,
// rendered glyphs). Owned by the video output, one per SDL_Renderer; emptied when the renderer
// is replaced.
//
// A surface is known by the shared object that owns it. The cache keeps only a weak handle to
// that owner: once the owner is gone its texture is freed at the next sweep, and a new owner at
// the same address never receives the old texture. Looking up a known surface does not allocate.
#pragma once

#include <memory>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of `surface`, owned by `owner`; made on first use, with alpha blending.
    // nullptr when the renderer cannot make it (the reason is logged once per surface).
    SDL_Texture* Get(const std::shared_ptr<const void>& owner, SDL_Surface* surface);

    // Frees every texture; the next renderer starts empty.
    void Reset(SDL_Renderer* renderer);
    size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const void> owner;
        SDL_Surface* surface = nullptr;
        SDL_Texture* texture = nullptr;
    };
    void Sweep();

    SDL_Renderer* renderer_;
    std::unordered_map<const void*, Entry> entries_;
    size_t sweepAt_ = 64;
};

}  // namespace engine
