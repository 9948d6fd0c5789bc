// TextureCache: the textures one renderer made from pictures that live elsewhere (sprites,
// rendered glyphs). Owned by the video output, one per SDL_Renderer; emptied when the renderer
// is replaced.
//
// - A picture is known by its PixelSource object. The cache keeps only a weak handle to it: once
//   the picture is gone its textures are freed at the end of the frame, and a new picture at the
//   same address never receives the old texture.
// - Pixels are asked for only to make a texture, and the picture is told when they were copied,
//   so a sprite's decoded pixels do not outlive the making of its texture.
// - A texture of kSmallBytes or more not drawn for kKeepFrames frames is freed by EndFrame, as is
//   a ready-made form of a picture of that size or of its own; drawing the picture again makes
//   it again. A small picture (a glyph, an icon) keeps a small form it made for kKeepSmallFrames
//   frames (a minute at 60 frames a second): a clock's digit in the clock's colour comes back
//   every few seconds, a level's typed characters every few lines. Making a texture that would take the cache past
//   its budget (kBudgetBytes unless given) first frees, largest first, textures drawn neither in this frame nor in the
//   last one; a large new texture (an eighth of the budget or more) may also free those of the
//   last frame, so a level's background goes before the next level's is made; so may every
//   texture made after it in that frame (the new scene's HUD frees the last screen's pictures).
//   What one frame draws is never freed for another texture of the same frame, so nothing is
//   made twice a frame.
// - A large picture (an eighth of the budget or more) written straight into its texture takes
//   over the texture of a picture of the same size that this frame does not draw, rather than
//   making one of its own: a level's background is written into the last level's, whose memory
//   is never freed and made again, nor held twice. Such a picture is therefore not made ahead
//   while a texture of its size is held (TakesOverAtFirstDraw); its first draw writes it, with
//   PixelSource::WritePixelsNow, which may share the work among workers.
// - On SDL's software renderer a texture is plain memory: a picture that can write its pixels
//   (PixelSource::WritesPixels, a QOI sprite) is decoded straight into a locked texture, so its
//   pixels never exist apart from it. Other renderers, and other pictures, make the texture from
//   the decoded pixels.
// - As a TextureMaker (texture_maker.h) the cache makes textures ahead of their first draw, in
//   batches written by a worker thread; a batch in flight is finished by the next poll that
//   finds it done (AheadDone, EndFrame), or waited for when one of its pictures is drawn or the
//   renderer goes. Made ahead, a texture is kept for kAheadKeepFrames frames even if not drawn.
// - The cache's own bookkeeping allocates only for a picture it has never held, or when more
//   forms are asked for within kKeepFrames frames than ever before: a picture keeps its entry
//   while it lives, whatever textures are freed; its forms sit in one pool shared by all
//   pictures, whose freed places are taken by the next forms; the entry of a picture that is
//   gone is kept for the next new picture. Looking up a known picture, making its texture again
//   or asking for a new form of it therefore allocate nothing in the cache (the renderer's own
//   allocations for making a texture are another matter).
#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/assets/pixel_source.h"
#include "engine/assets/texture_maker.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class TextureCache final : public TextureMaker {
public:
    static constexpr long long kKeepFrames = 30;
    static constexpr long long kAheadKeepFrames = 600;
    static constexpr size_t kAheadWorkers = 2;
    static constexpr long long kKeepSmallFrames = 3600;
    static constexpr size_t kSmallBytes = size_t(64) << 10;
    static constexpr size_t kBudgetBytes = size_t(32) << 20;

    explicit TextureCache(SDL_Renderer* renderer, size_t budgetBytes = kBudgetBytes);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of `picture`, with alpha blending; made on first use. nullptr when the picture
    // has no pixels or the renderer cannot make it (the renderer's reason is logged once).
    // `alpha`, when given, is set to the alpha all its pixels share (found once, as the texture is
    // made), or -1 when they differ. A fully opaque texture (255) may be copied without
    // blending; one whose pixels share a lower alpha holds no alpha channel and is drawn with
    // that alpha as its alpha modulation, which the software renderer blends much faster.
    SDL_Texture* Get(const std::shared_ptr<const PixelSource>& picture, int* alpha = nullptr);

    // A texture of the part `part` (x, y, w, h; w <= 0 for the whole) of `picture`, already
    // scaled to w x h pixels, mirrored, tinted and faded (its colour channels multiplied by r, g, b
    // / 255, its alpha by alpha / 255) as asked, to be copied as it is: the software renderer
    // scales, mirrors, tints and fades pixel by pixel, on its slow paths, on every draw. Made only once the same form
    // has been asked in an earlier frame (a size that changes every frame, as in an animation, is not worth a copy),
    // or when it is asked in the frame that makes the picture's own texture, or first draws one
    // made ahead, and is no larger than the picture (its pixels are at hand then, and would
    // otherwise be decoded again for the form); nullptr until then, or when it cannot be made.
    // A picture written straight into its texture has its forms made from the texture's pixels.
    struct Form {
        int partX = 0, partY = 0, partW = 0, partH = 0;
        int w = 0, h = 0;
        bool flipX = false, flipY = false;
        uint8_t r = 255, g = 255, b = 255, alpha = 255;
        friend bool operator==(const Form&, const Form&) = default;
    };
    SDL_Texture* GetFitted(const std::shared_ptr<const PixelSource>& picture, const Form& form, int* alpha = nullptr);

    // The colour (0xAARRGGBB) every pixel of `picture` has, once Get has made its texture and
    // found them all alike; nullopt before that and for pictures of more than one colour. `alpha`
    // is set as Get sets it. Such a picture may be drawn as a fill instead of a copy, so asking
    // counts as drawing it in this frame: what is known of it stays. Does not allocate.
    std::optional<uint32_t> OneColour(const std::shared_ptr<const PixelSource>& picture, int* alpha = nullptr);

    // Called once a frame, after it is presented: frees what was not drawn lately, and hands
    // over a batch made ahead once it is written.
    void EndFrame();

    // --- Made ahead (TextureMaker)
    Pictures StartAhead(const Pictures& pictures) override;
    bool AheadDone(bool wait) override;
    bool TakesOverAtFirstDraw(const PixelSource& picture) override;
    // StartAhead for the pictures of a screen that shows no more of the one before, although its
    // pixels stay on the output (a screen being revealed, retained_frame.h): a large picture
    // takes over, in the batch, the texture of one of its size not drawn in this frame.
    Pictures StartAheadOffScreen(const Pictures& pictures) { return StartAhead(pictures, true); }

    // Frees every texture; the next renderer starts empty.
    void Reset(SDL_Renderer* renderer);
    // How many pictures have their own texture held (walks the entries).
    size_t Size() const;
    // How many ready-made forms are held (made or waiting for a second request).
    size_t FittedSize() const { return fitted_.size() - spareFitted_; }
    size_t Bytes() const { return bytes_; }  // pixel memory of the textures held

private:
    static constexpr int kNone = -1;
    Pictures StartAhead(const Pictures& pictures, bool takeOver);
    struct Entry {
        std::weak_ptr<const PixelSource> picture;
        SDL_Texture* texture = nullptr;  // the whole picture's; nullptr until drawn, or once freed
        int alpha = -1;                  // shared by all pixels, or -1
        std::optional<uint32_t> colour;  // shared by all pixels (ARGB)
        long long usedFrame = 0;
        size_t bytes = 0;
        bool failed = false;  // the renderer could not make it
        // Written straight into: a lock hands out its pixels, so its forms are made from it.
        bool readable = false;
        long long firstDrawn = 0;  // the frame that first drew it; -1 for one made ahead, until drawn
        bool small = false;        // its own texture is under kSmallBytes
        int forms = kNone;         // its first form in fitted_, each form naming the next
    };
    struct Fitted {
        Form form;
        SDL_Texture* texture = nullptr;  // nullptr while only asked once
        int alpha = -1;
        long long usedFrame = 0;
        size_t bytes = 0;
        int next = kNone;  // the picture's next form, or the next free place
    };
    // A texture being written by the worker, for a batch made ahead.
    struct Flight {
        std::shared_ptr<const PixelSource> picture;
        SDL_Texture* texture = nullptr;
        void* pixels = nullptr;
        int pitch = 0;
        int w = 0, h = 0;
        size_t bytes = 0;
        PixelSource::Written written;  // set by the worker
    };
    // A locked texture for `picture`'s pixels to be written into, counted in bytes_; false when
    // the renderer has none. Room is made first (`onScreen`: textures drawn in the last frame stay).
    // With `replaced`, that entry's texture is taken over instead.
    bool OpenWritten(const PixelSource& picture, bool onScreen, Flight& out, Entry* replaced = nullptr);
    // Unlocks a written texture and makes it the picture's entry (used as of `usedFrame`), or
    // frees it when writing failed; the texture, or nullptr.
    SDL_Texture* CloseWritten(Flight& flight, long long usedFrame);
    // Drops a batch in flight without keeping it (the renderer goes).
    void DropAhead();
    bool Stale(long long lastFrame) const { return frame_ - lastFrame > kKeepFrames; }
    // The entry of `picture`, made (in a kept node when there is one) if the cache has none, and
    // emptied if it was another picture's at the same address.
    Entry& EntryOf(const std::shared_ptr<const PixelSource>& picture);
    // Frees the entry's texture and forms, as when its picture is gone.
    void Empty(Entry& e);
    // A place in fitted_ for `f` (a freed one when there is one); its index.
    int AddForm(const Fitted& f);
    // Frees the form at `i` and its place; the form that came after it.
    int FreeForm(int i);
    // A texture of `pixels` (nullptr when the renderer cannot make it, logged), counted in bytes_;
    // `alpha` comes as the alpha the pixels share (or -1) and is left as Get describes.
    SDL_Texture* Make(SDL_Surface* pixels, size_t& bytes, int& alpha);
    void Free(SDL_Texture*& texture, size_t& bytes);
    // Frees a whole picture's texture and tells the picture.
    void FreeEntry(Entry& e);
    // Takes a whole picture's texture out of its entry (no longer counted in bytes_) and tells
    // the picture, as FreeEntry does, but keeps the texture; nullptr when it had none.
    SDL_Texture* TakeTexture(Entry& e);
    // Another picture's texture written straight into, of `picture`'s size when that is large,
    // last drawn before frame `drawnBefore`; nullptr when there is none.
    Entry* SameSize(const PixelSource& picture, long long drawnBefore);
    // Makes the texture of a form from the picture's pixels.
    void MakeForm(Fitted& f, SDL_Surface* pixels);
    // The picture's entry when its texture is readable, or nullptr.
    const Entry* Readable(const std::shared_ptr<const PixelSource>& picture) const;
    // Makes a form from the pixels of a readable texture (`e`); false when there is none.
    bool MakeFormFromTexture(Fitted& f, const Entry* e);
    // The forms of `picture` first asked for in this frame and no larger than it, made while its
    // pixels are at hand for its own texture, so that they need not be decoded again next frame.
    void MakeWaitingForms(const PixelSource& picture, SDL_Surface* pixels);
    // Frees what was not drawn this frame until `bytes` more fit in the budget, or nothing is
    // left; with `onScreen`, what the last frame drew stays too.
    void MakeRoom(size_t bytes, bool onScreen = false);

    SDL_Renderer* renderer_;
    size_t budget_;
    std::unordered_map<const PixelSource*, Entry> entries_;
    // The nodes of pictures that are gone, for the next new ones (holding no handle and no form).
    std::vector<decltype(entries_)::node_type> spareEntries_;
    // The scaled and mirrored forms asked for lately, of every picture; freed places are chained
    // from freeFitted_.
    std::vector<Fitted> fitted_;
    int freeFitted_ = kNone;
    size_t spareFitted_ = 0;
    long long frame_ = 0;
    long long sceneChanged_ = -1;  // the last frame that made a large texture (see MakeRoom)
    size_t bytes_ = 0;
    bool writesTextures_ = false;                  // textures are memory that pictures are written into
    std::vector<Flight> ahead_;                    // the batch being made ahead
    std::vector<std::future<void>> aheadWriting_;  // one a worker
};

}  // namespace engine
