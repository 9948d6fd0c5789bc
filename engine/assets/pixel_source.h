// PixelSource: a picture a renderer copies pixels from — a sprite, a rendered glyph.
//
// A renderer asks for the pixels only when it has no texture of them yet (or makes a scaled
// copy) and says when it has copied them, so a source that can make its pixels again (a sprite
// decodes them from its file's bytes) may let them go in between and keep only its texture's
// worth of memory. A source that can write its pixels into memory it is handed (WritesPixels)
// is decoded by a software renderer straight into its texture, so that the picture is never
// held twice. The source object itself is what renderers know a picture by.
// Main thread only, but for WritePixels.
#pragma once

#include <string>

struct SDL_Surface;

namespace engine {

class PixelSource {
public:
    virtual ~PixelSource() = default;
    // The size of the pixels in pixels, known without making them where the source can.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // The pixels, made first when they are not held; nullptr when there are none.
    virtual SDL_Surface* Pixels() const = 0;
    // A renderer has made its own copy of the pixels.
    virtual void PixelsCopied() const {}
    // The alpha all of `pixels` (this source's) share, 255 for pixels without an alpha channel,
    // or -1 when they differ: found by looking at every pixel, which a source whose pixels never
    // change may do once and remember.
    virtual int SharedAlpha(SDL_Surface* pixels) const { return SharedAlphaOf(pixels); }
    static int SharedAlphaOf(SDL_Surface* pixels);
    // A renderer made (true) or freed (false) its texture of the whole picture; while one is
    // held, making the pixels ahead of use would only cost memory.
    virtual void TextureHeld(bool /*held*/) const {}

    // --- Pixels written straight into memory the caller holds
    static constexpr int kUnknownAlpha = -2;
    // The alpha all pixels share as far as it is known without looking at them: 0..255, -1 when
    // they differ, kUnknownAlpha when nothing is known yet.
    virtual int KnownSharedAlpha() const { return kUnknownAlpha; }
    // Whether WritePixels can be used (a picture that can be decoded row by row).
    virtual bool WritesPixels() const { return false; }
    struct Written {
        int sharedAlpha = -1;  // the alpha all the pixels share, or -1
        std::string error;     // why nothing could be written ("" when all was), naming the picture
    };
    // Writes the pixels as ARGB8888 rows `pitch` bytes apart into `pixels`, which holds `width` x
    // `height` of them (Width() x Height() when asked on the main thread): a picture of another
    // size writes nothing and fails. May run on any thread; the source learns of it only through
    // Wrote, on the main thread.
    virtual Written WritePixels(void* pixels, int pitch, int width, int height) const;
    // WritePixels on the main thread, for pixels wanted in this very frame: a source may share
    // the work out among worker threads and wait for them.
    virtual Written WritePixelsNow(void* pixels, int pitch, int width, int height) const {
        return WritePixels(pixels, pitch, width, height);
    }
    // Main thread, after WritePixels: what it found (a failure is logged once, and the source
    // has no pixels from then on).
    virtual void Wrote(const Written& /*written*/) const {}
};

}  // namespace engine
