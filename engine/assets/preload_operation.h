// PreloadOperation: started by ResourceStore::Preload. Decodes the pictures of some assets
// ahead of their first draw (a sprite's own, every sprite a template names, through the
// templates it names in turn), so that the frame that first draws them only makes their
// textures: a level's pictures decoded while the screen before it shows.
//
// - Nothing starts before the first poll. Then one picture at a time is decoded by a worker
//   (engine/tasks/worker.h). IsDone, polled once a frame (co_await engine::WaitDone(op) in a
//   stepped task), hands a decoded picture to its sprite and starts the next; the main thread's share of a step is that
//   hand-over, never a decode, so the frames around it keep their pace whatever the pictures' size.
// - Only pictures that want it are decoded (Sprite::WantsPixelsAhead): not those holding their
//   pixels or a renderer's texture already, nor those that failed before. That is judged as each
//   picture's turn comes, so one drawn in the meantime is skipped.
// - Decoded pixels stay with their sprite until a renderer copies them (pixel_source.h).
// - Dropping the operation waits for the picture being decoded and drops it.
// Main thread only.
#pragma once

#include <cstddef>
#include <future>
#include <memory>
#include <vector>

#include "engine/assets/sprite.h"

namespace engine {

class PreloadOperation {
public:
    // Whether every picture has been handed over (or skipped); a step of the work otherwise.
    bool IsDone();
    // Ends the preload now, before the pictures are needed: waits for the picture being decoded
    // and hands it over (decoding it again on the main thread would cost the time and memory
    // twice); those not started are left to be decoded when first drawn. IsDone is true after.
    void Finish();
    // How many pictures were decoded ahead and handed over so far (a failed one is not; its
    // error is logged once, as when it is decoded in place).
    size_t Decoded() const { return handedOver_; }
    ~PreloadOperation();

private:
    friend class ResourceStore;
    // Starts decoding the next picture that wants it; false when none is left.
    bool StartNext();
    // Gives the finished decode to its sprite, unless the sprite was drawn meanwhile.
    void HandOver();

    std::vector<std::shared_ptr<const Sprite>> waiting_;  // the next at the back
    std::shared_ptr<const Sprite> current_;
    std::future<Sprite::Decoded> decoding_;
    size_t handedOver_ = 0;
    bool started_ = false;
};

}  // namespace engine
