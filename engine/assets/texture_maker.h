// TextureMaker: what turns pictures into textures ahead of their first draw, as a preload sees
// it (preload_operation.h). The running renderer's texture cache is one (texture_cache.h); the
// video output installs it as the current maker while it is open. Without a current maker, or
// for a picture the maker cannot make ahead, a preload decodes the picture's pixels instead.
//
// - Textures are made ahead in batches: StartAhead makes and locks them, a worker thread writes
//   the pictures' pixels straight into them, and a later AheadDone (polled once a frame) hands
//   them to the renderer's cache. One batch is made at a time.
// - A texture made ahead, or found made already, is kept as if drawn for a while
//   (TextureCache::kAheadKeepFrames), so that it is still there for the frame that first draws
//   it; so are the scaled or mirrored forms of it that are held.
// - A picture the maker means to write at its first draw, into the texture of the picture it
//   replaces (TakesOverAtFirstDraw), is neither made ahead nor returned: made ahead, both would
//   be held side by side. Its first write may be readied instead (Sprite::FindBands).
// Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/assets/pixel_source.h"

namespace engine {

class TextureMaker {
public:
    using Pictures = std::vector<std::shared_ptr<const PixelSource>>;
    // Starts making the textures of `pictures` (a batch started before is finished first).
    // Returns those it does not make ahead (they are better decoded, or left to their first
    // draw); pictures that have their texture already are kept and neither made nor returned.
    virtual Pictures StartAhead(const Pictures& pictures) = 0;
    // Whether the last batch is made (and its textures kept); with `wait`, waits for it first.
    virtual bool AheadDone(bool wait) = 0;
    // Whether `picture` is left to its first draw, where it takes over a texture held now.
    virtual bool TakesOverAtFirstDraw(const PixelSource& picture) = 0;

    // The maker of the renderer that draws now, or nullptr.
    static TextureMaker* Current();
    // Set by the video output when it opens (nullptr when it closes).
    static void SetCurrent(TextureMaker* maker);

protected:
    ~TextureMaker() = default;
};

}  // namespace engine
