// Sprite: a picture from the resource store — QOI (what the build rasterises SVG pictures into
// ahead of time), PNG, or SVG rasterised at its own size.
//
// - pixelsPerUnit (default 100) maps pixels to world units; pivot is the point the sprite is
//   placed by, as a fraction of its size with (0, 0) the bottom-left corner and (1, 1) the
//   top-right one (default the centre).
// - Both come from an optional settings file beside the picture, "<name>.sprite.json":
//     { "pixelsPerUnit": 64, "pivot": [0.5, 0] }
// - The sprite keeps its file's bytes and decodes them into a 32-bit ARGB SDL_Surface (the layout
//   renderers draw from without a converted copy) when its pixels are first needed (Surface,
//   Width, Height), on the main thread. Once a renderer has copied them into a texture
//   (PixelsCopied) the decoded pixels are let go and decoded again only when asked for again:
//   a picture costs its memory once, in its texture, and only while it is drawn.
// - Pixels may also be decoded ahead of their first use (a preload, preload_operation.h):
//   DecodeFrom reads only the bytes it is handed, which never change, so it may run
//   on a worker thread while the main thread uses the sprite; Adopt hands the result over on the
//   main thread.
// - A QOI picture is decoded row by row (qoi_decoder.h), and may be written straight into memory
//   it is handed (WritePixels: a software renderer's texture), so that its pixels are never held
//   apart from the texture; Wrote records the outcome on the main thread.
// - A QOI picture's bands (kWriteBands of them, FindBands on a worker, AdoptBands on the main
//   thread) let a write on the main thread (WritePixelsNow) decode them side by side, the first
//   on the main thread and each other on a worker: a large picture that cannot be made ahead
//   (it takes over the texture of the picture it replaces) costs its first frame less.
// - Loading checks that the bytes begin as a picture of their format and reads the size of a
//   QOI or PNG picture from its header (an SVG's is known once it is rasterised). A picture
//   whose declared size is over the limit of picture_header.h, or an SVG that is not a whole
//   document, is refused there, before any pixel is made. Bytes that then fail to decode are
//   logged once, and the sprite draws nothing and measures 0 x 0.
// - The picture never changes after loading.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/pixel_source.h"
#include "engine/assets/qoi_decoder.h"
#include "engine/math/vector.h"

struct SDL_Surface;

namespace engine {

class Sprite : public Asset, public PixelSource {
public:
    static const AssetKind& Kind();

    // A sprite of picture bytes in `format` ("QOI", "PNG" or "SVG"), decoded on first use.
    // Throws AssetError when the bytes do not begin as a picture of that format or the picture
    // is refused on its header.
    static std::shared_ptr<Sprite> FromBytes(std::string bytes, const char* format, const std::string& nameForErrors);

    ~Sprite() override;
    // The pixels, decoded first when they are not held; nullptr when decoding failed.
    SDL_Surface* Surface() const;
    // Whether decoded pixels are held now (for tools and tests).
    bool HoldsPixels() const { return surface_ != nullptr; }
    // Why decoding failed ("" while it has not), naming the file.
    const std::string& DecodeError() const { return decodeError_; }
    int Width() const override;
    int Height() const override;
    Vec2 SizeInUnits() const { return {float(Width()) / pixelsPerUnit, float(Height()) / pixelsPerUnit}; }

    SDL_Surface* Pixels() const override { return Surface(); }
    void PixelsCopied() const override;
    void TextureHeld(bool held) const override;
    // Found once, from the first pixels decoded (on the worker, for pictures decoded ahead).
    int SharedAlpha(SDL_Surface* pixels) const override;

    // Pixels decoded apart from the sprite; frees what it still holds when dropped.
    class Decoded {
    public:
        Decoded() = default;
        Decoded(Decoded&& other) noexcept;
        Decoded& operator=(Decoded&& other) noexcept;
        ~Decoded();

    private:
        friend class Sprite;
        SDL_Surface* surface = nullptr;
        SDL_Surface* backing = nullptr;  // owns surface's memory when it is a view over it
        std::string error;               // why decoding failed, naming the file
        int sharedAlpha = kUnknownAlpha;
    };
    // The file's bytes, shared with the decodes that workers run.
    using Bytes = std::shared_ptr<const std::string>;
    const Bytes& HeldBytes() const { return bytes_; }
    // Decodes `bytes` (HeldBytes() taken on the main thread) without touching the sprite: safe on
    // any thread. With `findSharedAlpha`, also looks for the alpha all pixels share, for
    // SharedAlpha.
    Decoded DecodeFrom(const Bytes& bytes, bool findSharedAlpha = false) const;
    // DecodeFrom(HeldBytes()). Main thread.
    Decoded Decode(bool findSharedAlpha = false) const { return DecodeFrom(bytes_, findSharedAlpha); }
    // Whether SharedAlpha still has to look at the pixels.
    bool KnowsSharedAlpha() const { return sharedAlpha_ != kUnknownAlpha; }
    // Takes the pixels when it holds none and decoding has not failed before (a failure is
    // logged once); otherwise they are dropped. Main thread.
    void Adopt(Decoded decoded) const;
    // Whether decoding ahead would save a later frame the work: no pixels held, no decoding
    // failed, and no renderer holds a texture of the whole picture.
    bool WantsPixelsAhead() const { return !surface_ && decodeError_.empty() && textures_ == 0; }

    int KnownSharedAlpha() const override { return sharedAlpha_; }
    bool WritesPixels() const override { return format_ == "QOI" && decodeError_.empty(); }
    Written WritePixels(void* pixels, int pitch, int width, int height) const override;
    Written WritePixelsNow(void* pixels, int pitch, int width, int height) const override;

    // Where each band of rows but the first begins, in order.
    static constexpr int kWriteBands = 3;
    using Bands = std::shared_ptr<const std::vector<QoiDecoder::Place>>;
    // Reads `bytes` (HeldBytes() taken on the main thread) through once, noting the decoder's
    // place at each band's first row; the bands hold about as many bytes each (a row at least).
    // Safe on any thread. nullptr for a picture that is no QOI, does not read or has fewer rows
    // than bands.
    Bands FindBands(const Bytes& bytes) const;
    // Keeps `bands` (FindBands of this sprite) for WritePixelsNow. Main thread.
    void AdoptBands(Bands bands) const { bands_ = std::move(bands); }
    // Whether finding the bands would be of use: a QOI picture that reads, bands not known yet.
    bool WantsBands() const { return WritesPixels() && !bands_; }
    void Wrote(const Written& written) const override;

    float pixelsPerUnit = 100.0f;
    Vec2 pivot{0.5f, 0.5f};

private:
    Sprite(std::string bytes, const char* format, std::string name)
        : bytes_(std::make_shared<const std::string>(std::move(bytes))), format_(format), name_(std::move(name)) {}
    // Records a failed decode (logged once): the sprite draws nothing and measures 0 x 0.
    void Failed(const std::string& error) const;
    // A decoder of the bytes for a write into `width` x `height` pixels; `refusal` says why not
    // when it cannot write them (the decoder is then of no use).
    QoiDecoder WriteDecoder(int width, int height, Written& refusal) const;

    const Bytes bytes_;   // never change, so workers read them while the main thread draws
    std::string format_;  // "QOI", "PNG" or "SVG"
    std::string name_;
    mutable SDL_Surface* surface_ = nullptr;
    mutable SDL_Surface* backing_ = nullptr;  // owns surface_'s memory when it is a view over it
    mutable bool measured_ = false;           // the size below is known: from the header, or decoded once
    mutable std::string decodeError_;
    mutable int width_ = 0;
    mutable int height_ = 0;
    mutable int textures_ = 0;  // renderers' textures of the whole picture
    mutable int sharedAlpha_ = kUnknownAlpha;
    mutable Bands bands_;
};

}  // namespace engine
