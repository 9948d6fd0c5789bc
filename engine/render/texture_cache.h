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
#include <vector>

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
    // `opaque`, when given, is set to whether every pixel of the surface is fully opaque (found
    // once, as the texture is made): such a texture may be copied without blending.
    SDL_Texture* Get(const std::shared_ptr<const void>& owner, SDL_Surface* surface, bool* opaque = nullptr);

    // A texture of the part `part` (x, y, w, h; w <= 0 for the whole) of `surface`, already
    // scaled to w x h pixels and mirrored as asked, to be copied without scaling: the software
    // renderer scales and mirrors pixel by pixel on every draw. Made only once the same form has
    // been asked in an earlier frame (a size that changes every frame, as in an animation, is
    // not worth a copy); nullptr until then, or when it cannot be made. Forms not asked for
    // kKeepFrames frames are freed by EndFrame.
    struct Form {
        int partX = 0, partY = 0, partW = 0, partH = 0;
        int w = 0, h = 0;
        bool flipX = false, flipY = false;
        friend bool operator==(const Form&, const Form&) = default;
    };
    static constexpr long long kKeepFrames = 30;
    SDL_Texture* GetFitted(const std::shared_ptr<const void>& owner, SDL_Surface* surface, const Form& form,
                           bool* opaque = nullptr);
    // Called once a frame, after it is presented.
    void EndFrame();

    // Frees every texture; the next renderer starts empty.
    void Reset(SDL_Renderer* renderer);
    size_t Size() const { return entries_.size(); }
    // How many ready-made forms are held (made or waiting for a second request).
    size_t FittedSize() const;

private:
    struct Entry {
        std::weak_ptr<const void> owner;
        SDL_Surface* surface = nullptr;
        SDL_Texture* texture = nullptr;
        bool opaque = false;
    };
    struct Fitted {
        std::weak_ptr<const void> owner;
        SDL_Surface* surface = nullptr;
        Form form;
        SDL_Texture* texture = nullptr;  // nullptr while only asked once
        bool opaque = false;
        long long askedFrame = 0;
    };
    void Sweep();
    void FreeFitted(Fitted& f);

    SDL_Renderer* renderer_;
    std::unordered_map<const void*, Entry> entries_;
    size_t sweepAt_ = 64;
    // The scaled and mirrored forms asked for lately, by owner.
    std::unordered_map<const void*, std::vector<Fitted>> fitted_;
    long long frame_ = 0;
};

}  // namespace engine
