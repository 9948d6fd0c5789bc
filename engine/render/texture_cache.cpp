#include "engine/render/texture_cache.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <limits>
#include <span>
#include <string>

#include "engine/log/log.h"
#include "engine/tasks/worker.h"

namespace engine {

namespace {

// Whether the renderer's textures are plain memory that a lock hands out as it is, laid out as
// the ARGB8888 pixels pictures write (SDL's software renderer).
bool TexturesAreMemory(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) &&
           info.num_texture_formats > 0 && info.texture_formats[0] == SDL_PIXELFORMAT_ARGB8888;
}

// Pixels that share an alpha below full go into a texture without alpha channel (see Make).
bool SharesPartialAlpha(int alpha) { return alpha >= 0 && alpha < 255; }

// A texture without alpha channel of ARGB pixels (the same layout, the alpha byte unread), or
// nullptr when the renderer has no such textures. Drawn with an alpha modulation, the software
// renderer blends it several times faster than a texture with per-pixel alpha.
SDL_Texture* TextureWithoutAlpha(SDL_Renderer* renderer, SDL_Surface* surface) {
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(surface)) return nullptr;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, surface->w, surface->h);
    if (texture && SDL_UpdateTexture(texture, nullptr, surface->pixels, surface->pitch) != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return texture;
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

// The part of `surface`, scaled to the form's size (nearest pixel, as the renderer's own scaling),
// mirrored, tinted and faded; nullptr when it cannot be made.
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
    const SDL_PixelFormat* f = out->format;
    if (form.r < 255 || form.g < 255 || form.b < 255 || (form.alpha < 255 && f->Amask)) {
        // Each channel's values are scaled once, into a table: four divisions a pixel otherwise.
        struct Channel {
            Uint32 mask;
            int shift;
            Uint32 by;
            std::array<Uint32, 1024> to{};
        };
        std::array<Channel, 4> channels{{{f->Rmask, f->Rshift, form.r},
                                         {f->Gmask, f->Gshift, form.g},
                                         {f->Bmask, f->Bshift, form.b},
                                         {f->Amask, f->Ashift, f->Amask ? form.alpha : 255u}}};
        for (Channel& c : channels) {
            if (c.mask >> c.shift >= c.to.size()) {
                SDL_FreeSurface(out);  // no 32-bit layout has channels this wide
                return nullptr;
            }
            for (Uint32 v = 0; v <= c.mask >> c.shift; ++v)
                c.to[v] = (c.by == 255 ? v : (v * c.by + 127) / 255) << c.shift;
        }
        for (int y = 0; y < out->h; ++y)
            for (Uint32& p : std::span(row(y), size_t(out->w)))
                p = channels[0].to[(p & channels[0].mask) >> channels[0].shift] |
                    channels[1].to[(p & channels[1].mask) >> channels[1].shift] |
                    channels[2].to[(p & channels[2].mask) >> channels[2].shift] |
                    channels[3].to[(p & channels[3].mask) >> channels[3].shift];
    }
    return out;
}

// The colour (ARGB) all of a 32-bit surface's pixels have, or nullopt when they differ: a look
// that stops at the first pixel unlike the first one.
std::optional<uint32_t> OneColourOf(SDL_Surface* surface) {
    if (surface->format->BytesPerPixel != 4 || SDL_MUSTLOCK(surface) || surface->w == 0 || surface->h == 0)
        return std::nullopt;
    const Uint32 first = *static_cast<const Uint32*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        if (std::any_of(row, row + surface->w, [first](Uint32 p) { return p != first; })) return std::nullopt;
    }
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(first, surface->format, &r, &g, &b, &a);
    return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, size_t budgetBytes)
    : renderer_(renderer), budget_(budgetBytes), writesTextures_(TexturesAreMemory(renderer)) {}

TextureCache::~TextureCache() { Reset(nullptr); }

SDL_Texture* TextureCache::Make(SDL_Surface* pixels, size_t& bytes, int& alpha) {
    bytes = size_t(pixels->w) * size_t(pixels->h) * 4;
    MakeRoom(bytes);
    SDL_Texture* texture = alpha >= 0 && alpha < 255 ? TextureWithoutAlpha(renderer_, pixels) : nullptr;
    if (!texture) {
        if (alpha < 255) alpha = -1;  // the pixels keep their own alpha
        texture = MakeTexture(renderer_, pixels);
    }
    if (!texture) {
        Log::Error(std::string("cannot make a texture of a ") + std::to_string(pixels->w) + "x" +
                   std::to_string(pixels->h) + " image: " + SDL_GetError());
        bytes = 0;
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    bytes_ += bytes;
    return texture;
}

void TextureCache::Free(SDL_Texture*& texture, size_t& bytes) {
    if (texture) SDL_DestroyTexture(texture);
    texture = nullptr;
    bytes_ -= bytes;
    bytes = 0;
}

SDL_Texture* TextureCache::TakeTexture(Entry& e) {
    if (e.texture)
        if (auto picture = e.picture.lock()) picture->TextureHeld(false);
    bytes_ -= e.bytes;
    e.bytes = 0;
    e.readable = false;
    return std::exchange(e.texture, nullptr);
}

void TextureCache::FreeEntry(Entry& e) {
    if (SDL_Texture* texture = TakeTexture(e)) SDL_DestroyTexture(texture);
}

TextureCache::Entry* TextureCache::SameSize(const PixelSource& picture, long long drawnBefore) {
    // (A picture that writes its pixels knows its size without decoding.)
    if (!writesTextures_ || !picture.WritesPixels()) return nullptr;
    const size_t bytes = size_t(std::max(0, picture.Width())) * size_t(std::max(0, picture.Height())) * 4;
    if (bytes < budget_ / 8) return nullptr;
    for (auto& [key, e] : entries_) {
        int w = 0, h = 0;
        if (key != &picture && e.readable && e.texture && e.bytes == bytes && e.usedFrame < drawnBefore &&
            SDL_QueryTexture(e.texture, nullptr, nullptr, &w, &h) == 0 && w == picture.Width() && h == picture.Height())
            return &e;
    }
    return nullptr;
}

bool TextureCache::TakesOverAtFirstDraw(const PixelSource& picture) {
    return SameSize(picture, std::numeric_limits<long long>::max()) != nullptr;
}

void TextureCache::MakeRoom(size_t bytes, bool onScreen) {
    // Textures drawn in the last frame are the picture on screen and are kept, unless the new one
    // is large: a large new picture drawn means the scene changed (a level's background replacing
    // the one before), and the pictures of the last frame are what it replaces.
    // The textures made after it in the same frame belong to the new scene too: a level's HUD
    // made after its background may free the full-screen picture of the screen before.
    if (bytes >= budget_ / 8 && !onScreen) sceneChanged_ = frame_;
    long long keepFrom = sceneChanged_ == frame_ && !onScreen ? frame_ : frame_ - 1;
    while (bytes_ + bytes > budget_) {
        // The largest texture not drawn since keepFrom.
        SDL_Texture** texture = nullptr;
        size_t* size = nullptr;
        Entry* entry = nullptr;  // when the texture is a whole picture's
        auto consider = [&](SDL_Texture*& t, size_t& b, long long used, Entry* of) {
            if (t && used < keepFrom && (!size || b > *size)) {
                texture = &t;
                size = &b;
                entry = of;
            }
        };
        for (auto& [key, e] : entries_) {
            consider(e.texture, e.bytes, e.usedFrame, &e);
            for (int i = e.forms; i != kNone; i = fitted_[size_t(i)].next) {
                Fitted& f = fitted_[size_t(i)];
                consider(f.texture, f.bytes, f.usedFrame, nullptr);
            }
        }
        if (!texture) return;
        // The entry stays, without a texture: drawn again, it is made again.
        if (entry) FreeEntry(*entry);
        else Free(*texture, *size);
    }
}

TextureCache::Entry& TextureCache::EntryOf(const std::shared_ptr<const PixelSource>& picture) {
    auto it = entries_.find(picture.get());
    if (it != entries_.end() && !it->second.picture.expired()) return it->second;
    Entry* e = nullptr;
    if (it != entries_.end()) {
        // Another picture at the same address: start over.
        e = &it->second;
        Empty(*e);
    } else if (spareEntries_.empty()) {
        e = &entries_.try_emplace(picture.get()).first->second;
    } else {
        auto node = std::move(spareEntries_.back());
        spareEntries_.pop_back();
        node.key() = picture.get();
        e = &entries_.insert(std::move(node)).position->second;
    }
    e->picture = picture;
    e->small = int64_t(std::max(0, picture->Width())) * std::max(0, picture->Height()) * 4 < int64_t(kSmallBytes);
    return *e;
}

void TextureCache::Empty(Entry& e) {
    FreeEntry(e);
    for (int i = e.forms; i != kNone;) i = FreeForm(i);
    e = Entry{};
}

int TextureCache::FreeForm(int i) {
    Fitted& f = fitted_[size_t(i)];
    Free(f.texture, f.bytes);
    const int next = f.next;
    f = Fitted{};
    f.next = freeFitted_;
    freeFitted_ = i;
    ++spareFitted_;
    return next;
}

int TextureCache::AddForm(const Fitted& f) {
    if (freeFitted_ == kNone) {
        fitted_.push_back(f);
        return int(fitted_.size() - 1);
    }
    int i = freeFitted_;
    freeFitted_ = fitted_[size_t(i)].next;
    --spareFitted_;
    fitted_[size_t(i)] = f;
    return i;
}

SDL_Texture* TextureCache::Get(const std::shared_ptr<const PixelSource>& picture, int* alpha) {
    if (!picture || !renderer_) return nullptr;
    Entry& e = EntryOf(picture);
    e.usedFrame = frame_;
    if (e.firstDrawn < 0) e.firstDrawn = frame_;
    // A picture seen before: the common case, no allocation. A texture freed to make room for
    // others, or not drawn lately, is made again below.
    if (e.texture || e.failed) {
        if (alpha) *alpha = e.alpha;
        return e.texture;
    }
    if (std::any_of(ahead_.begin(), ahead_.end(), [&](const Flight& f) { return f.picture == picture; })) {
        // Drawn while being made ahead: its texture is waited for, not made twice.
        AheadDone(true);
        return Get(picture, alpha);
    }
    const bool writes = writesTextures_ && picture->WritesPixels() && !SharesPartialAlpha(picture->KnownSharedAlpha());
    // A large picture the size of one this frame no longer draws (a level's background replacing
    // the last one's) is written into that one's texture: its memory is reused, never held twice.
    Entry* replaced = writes ? SameSize(*picture, frame_) : nullptr;
    // Room first, so that a large picture's pixels and the textures it replaces never meet.
    if (!replaced) MakeRoom(size_t(std::max(0, picture->Width())) * size_t(std::max(0, picture->Height())) * 4);
    if (Flight f{picture}; writes && OpenWritten(*picture, false, f, replaced)) {
        f.written = picture->WritePixelsNow(f.pixels, f.pitch, f.w, f.h);
        SDL_Texture* texture = CloseWritten(f, frame_);
        if (alpha && texture) *alpha = e.alpha;
        return texture;
    }
    SDL_Surface* pixels = picture->Pixels();
    if (!pixels) return nullptr;
    e.alpha = picture->SharedAlpha(pixels);
    e.colour = OneColourOf(pixels);
    e.texture = Make(pixels, e.bytes, e.alpha);
    e.readable = false;
    // A failed texture is remembered so that the error is not logged every frame.
    e.failed = !e.texture;
    if (e.texture) picture->TextureHeld(true);
    MakeWaitingForms(*picture, pixels);
    picture->PixelsCopied();
    if (alpha) *alpha = e.alpha;
    return e.texture;
}

SDL_Texture* TextureCache::GetFitted(const std::shared_ptr<const PixelSource>& picture, const Form& form, int* alpha) {
    if (!picture || !renderer_ || form.w <= 0 || form.h <= 0) return nullptr;
    Entry& e = EntryOf(picture);
    for (int i = e.forms; i != kNone; i = fitted_[size_t(i)].next) {
        Fitted& f = fitted_[size_t(i)];
        if (!(f.form == form)) continue;
        bool askedBefore = f.usedFrame < frame_;
        f.usedFrame = frame_;
        if (!f.texture && askedBefore && !MakeFormFromTexture(f, Readable(picture))) {
            SDL_Surface* pixels = picture->Pixels();
            if (!pixels) return nullptr;
            MakeForm(f, pixels);
            picture->PixelsCopied();
        }
        if (alpha) *alpha = f.alpha;
        return f.texture;
    }
    e.forms = AddForm(Fitted{form, nullptr, -1, frame_, 0, e.forms});
    Fitted& f = fitted_[size_t(e.forms)];
    // A texture made ahead first drawn in this frame has its pixels at hand, as one made in it.
    if (const Entry* r = Readable(picture); r && (r->firstDrawn < 0 || r->firstDrawn == frame_) &&
                                            int64_t(form.w) * form.h <= int64_t(picture->Width()) * picture->Height())
        MakeFormFromTexture(f, r);
    if (alpha && f.texture) *alpha = f.alpha;
    return f.texture;
}

const TextureCache::Entry* TextureCache::Readable(const std::shared_ptr<const PixelSource>& picture) const {
    auto it = entries_.find(picture.get());
    return it != entries_.end() && it->second.readable && it->second.texture && !it->second.picture.expired()
               ? &it->second
               : nullptr;
}

bool TextureCache::MakeFormFromTexture(Fitted& f, const Entry* e) {
    void* pixels = nullptr;
    int pitch = 0, w = 0, h = 0;
    if (!e || SDL_QueryTexture(e->texture, nullptr, nullptr, &w, &h) != 0 ||
        SDL_LockTexture(e->texture, nullptr, &pixels, &pitch) != 0)
        return false;
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
    if (view) MakeForm(f, view);
    SDL_FreeSurface(view);
    SDL_UnlockTexture(e->texture);
    return view != nullptr;
}

std::optional<uint32_t> TextureCache::OneColour(const std::shared_ptr<const PixelSource>& picture, int* alpha) {
    auto it = picture ? entries_.find(picture.get()) : entries_.end();
    if (it == entries_.end() || it->second.picture.expired() || it->second.failed || !it->second.colour)
        return std::nullopt;
    it->second.usedFrame = frame_;
    if (alpha) *alpha = it->second.alpha;
    return it->second.colour;
}

void TextureCache::MakeForm(Fitted& f, SDL_Surface* pixels) {
    if (SDL_Surface* fitted = MakeFitted(pixels, f.form)) {
        f.alpha = PixelSource::SharedAlphaOf(fitted);
        f.texture = Make(fitted, f.bytes, f.alpha);
        SDL_FreeSurface(fitted);
    }
}

void TextureCache::MakeWaitingForms(const PixelSource& picture, SDL_Surface* pixels) {
    auto it = entries_.find(&picture);
    if (it == entries_.end()) return;
    // A form larger than the picture costs more to make than decoding the picture again saves
    // (a small picture stretched over the screen): it waits for its second request, as any form.
    for (int i = it->second.forms; i != kNone; i = fitted_[size_t(i)].next) {
        Fitted& f = fitted_[size_t(i)];
        if (!f.texture && f.usedFrame == frame_ && int64_t(f.form.w) * f.form.h <= int64_t(pixels->w) * pixels->h)
            MakeForm(f, pixels);
    }
}

bool TextureCache::OpenWritten(const PixelSource& picture, bool onScreen, Flight& out, Entry* replaced) {
    const int w = picture.Width(), h = picture.Height();
    if (w <= 0 || h <= 0) return false;
    out.w = w;
    out.h = h;
    out.bytes = size_t(w) * size_t(h) * 4;
    // A texture taken over adds nothing: what the frame drew last stays for the rest of it.
    if (replaced) {
        out.texture = TakeTexture(*replaced);
    } else {
        MakeRoom(out.bytes, onScreen);
        out.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    }
    if (out.texture && SDL_LockTexture(out.texture, nullptr, &out.pixels, &out.pitch) == 0) {
        bytes_ += out.bytes;
        return true;
    }
    if (out.texture) SDL_DestroyTexture(out.texture);
    out.texture = nullptr;
    return false;  // made from the decoded pixels instead, which logs what the renderer says
}

SDL_Texture* TextureCache::CloseWritten(Flight& f, long long usedFrame) {
    const PixelSource& picture = *f.picture;
    picture.Wrote(f.written);
    if (!f.written.error.empty()) {
        SDL_UnlockTexture(f.texture);
        Free(f.texture, f.bytes);
        return nullptr;
    }
    Entry& e = EntryOf(f.picture);
    int alpha = f.written.sharedAlpha;
    // Everything read from the written pixels is read while they are locked and before a
    // texture without alpha replaces the one that holds them.
    std::optional<uint32_t> colour;
    SDL_Texture* without = nullptr;
    if (SDL_Surface* view =
            SDL_CreateRGBSurfaceWithFormatFrom(f.pixels, f.w, f.h, 32, f.pitch, SDL_PIXELFORMAT_ARGB8888)) {
        colour = OneColourOf(view);
        MakeWaitingForms(picture, view);
        if (SharesPartialAlpha(alpha)) without = TextureWithoutAlpha(renderer_, view);
        SDL_FreeSurface(view);
    }
    SDL_UnlockTexture(f.texture);
    if (without) {
        SDL_DestroyTexture(f.texture);
        f.texture = without;
    } else if (SharesPartialAlpha(alpha)) {
        alpha = -1;  // the pixels keep their own alpha
    }
    SDL_SetTextureBlendMode(f.texture, SDL_BLENDMODE_BLEND);
    e.texture = std::exchange(f.texture, nullptr);
    e.alpha = alpha;
    e.colour = colour;
    e.usedFrame = usedFrame;
    e.bytes = f.bytes;
    e.failed = false;
    e.readable = alpha < 0 || alpha == 255;  // not moved into a texture without alpha
    e.firstDrawn = usedFrame == frame_ ? frame_ : -1;
    picture.TextureHeld(true);
    return e.texture;
}

TextureMaker::Pictures TextureCache::StartAhead(const Pictures& pictures) { return StartAhead(pictures, false); }

TextureMaker::Pictures TextureCache::StartAhead(const Pictures& pictures, bool takeOver) {
    AheadDone(true);
    Pictures refused;
    for (const auto& picture : pictures) {
        if (!picture ||
            std::any_of(ahead_.begin(), ahead_.end(), [&](const Flight& f) { return f.picture == picture; }))
            continue;
        if (auto it = entries_.find(picture.get()); it != entries_.end() && !it->second.picture.expired()) {
            Entry& e = it->second;
            // Its ready-made forms are kept with it: the frame that draws it next draws them too.
            for (int i = e.forms; i != kNone; i = fitted_[size_t(i)].next)
                if (Fitted& f = fitted_[size_t(i)]; f.texture)
                    f.usedFrame = std::max(f.usedFrame, frame_ + kAheadKeepFrames);
            if (e.texture) {
                e.usedFrame = std::max(e.usedFrame, frame_ + kAheadKeepFrames);
                continue;
            }
        }
        // Taking over a texture still on screen is left to the picture's first draw.
        Entry* replaced = takeOver ? SameSize(*picture, frame_) : nullptr;
        if (!replaced && TakesOverAtFirstDraw(*picture)) continue;
        Flight f{picture};
        if (renderer_ && writesTextures_ && picture->WritesPixels() &&
            !SharesPartialAlpha(picture->KnownSharedAlpha()) && OpenWritten(*picture, true, f, replaced))
            ahead_.push_back(std::move(f));
        else refused.push_back(picture);
    }
    // Written by kAheadWorkers workers at once, the pictures dealt out largest first to the one
    // with the fewest bytes so far. The flights stay put until they are done: AheadDone and
    // DropAhead wait for them first.
    std::vector<Flight*> order;
    for (Flight& f : ahead_) order.push_back(&f);
    std::sort(order.begin(), order.end(), [](const Flight* a, const Flight* b) { return a->bytes > b->bytes; });
    std::vector<std::vector<Flight*>> shares(kAheadWorkers);
    std::vector<size_t> load(kAheadWorkers, 0);
    for (Flight* f : order) {
        size_t least = size_t(std::min_element(load.begin(), load.end()) - load.begin());
        shares[least].push_back(f);
        load[least] += f->bytes;
    }
    for (auto& share : shares)
        if (!share.empty())
            aheadWriting_.push_back(RunOnWorker([share = std::move(share)] {
                for (Flight* f : share) f->written = f->picture->WritePixels(f->pixels, f->pitch, f->w, f->h);
            }));
    return refused;
}

bool TextureCache::AheadDone(bool wait) {
    if (ahead_.empty()) return true;
    if (!wait && std::any_of(aheadWriting_.begin(), aheadWriting_.end(), [](const std::future<void>& w) {
            return w.wait_for(std::chrono::seconds(0)) == std::future_status::timeout;
        }))
        return false;
    for (auto& w : aheadWriting_) w.get();
    aheadWriting_.clear();
    for (Flight& f : ahead_) {
        // A picture let go by everything else meanwhile is not kept.
        if (f.picture.use_count() == 1) {
            SDL_UnlockTexture(f.texture);
            Free(f.texture, f.bytes);
        } else {
            CloseWritten(f, frame_ + kAheadKeepFrames);
        }
    }
    ahead_.clear();
    return true;
}

void TextureCache::DropAhead() {
    if (ahead_.empty()) return;
    for (auto& w : aheadWriting_) w.wait();
    aheadWriting_.clear();
    for (Flight& f : ahead_) Free(f.texture, f.bytes);
    ahead_.clear();
}

size_t TextureCache::Size() const {
    return size_t(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& kv) { return kv.second.texture != nullptr; }));
}

void TextureCache::EndFrame() {
    AheadDone(false);
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry& e = it->second;
        if (e.picture.expired()) {
            Empty(e);
            spareEntries_.push_back(entries_.extract(it++));
            continue;
        }
        // Small textures (glyphs, icons) cost little and come back often: only their picture's
        // end or the budget frees them. The entry stays: drawn again, the texture is made (or
        // tried) again.
        bool small = e.texture && e.bytes < kSmallBytes;
        if (!small && Stale(e.usedFrame)) {
            FreeEntry(e);
            e.failed = false;
        }
        for (int* link = &e.forms; *link != kNone;) {
            Fitted& f = fitted_[size_t(*link)];
            bool smallForm = e.small && f.texture && f.bytes < kSmallBytes;
            if (smallForm ? frame_ - f.usedFrame > kKeepSmallFrames : Stale(f.usedFrame)) *link = FreeForm(*link);
            else link = &f.next;
        }
        ++it;
    }
}

void TextureCache::Reset(SDL_Renderer* renderer) {
    DropAhead();
    for (auto& [key, e] : entries_) Empty(e);
    entries_.clear();
    fitted_.clear();
    freeFitted_ = kNone;
    spareFitted_ = 0;
    renderer_ = renderer;
    writesTextures_ = TexturesAreMemory(renderer);
}

}  // namespace engine
