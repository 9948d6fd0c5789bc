// PreloadOperation: started by ResourceStore::Preload. Readies the pictures of some assets ahead
// of their first draw (a sprite's own, every sprite a template names, through the templates it
// names in turn), so that the frame that first draws them only draws: a level's pictures readied
// while the screen before it shows.
//
// - Nothing starts before the first poll. IsDone, polled once a frame (co_await
//   engine::WaitDone(op) in a stepped task), does one step of the work; the main thread's share
//   of a step is small, never a decode, so the frames around it keep their pace whatever the
//   pictures' size.
// - Where the renderer makes textures ahead (TextureMaker::Current(), texture_maker.h), the
//   pictures' textures are made, a batch of about kBatchBytes at a time, their pixels written
//   straight into them by a worker; pictures that already have a texture are kept for their
//   next draw. The pictures it does not make ahead, and every picture where no renderer does,
//   are decoded instead: one at a time by a worker (engine/tasks/worker.h), the pixels handed
//   to the sprite, where they stay until a renderer copies them (pixel_source.h).
// - A picture the maker leaves to its first draw (TextureMaker::TakesOverAtFirstDraw: a level's
//   background, written into the last one's texture) is neither made nor decoded ahead; a worker
//   finds its bands instead (Sprite::FindBands), so that its first draw decodes them side by side.
//   That runs beside the batches, one picture at a time, and is waited for by Finish too.
// - Only pictures that want it are decoded (Sprite::WantsPixelsAhead): not those holding their
//   pixels or a renderer's texture already, nor those that failed before. That is judged as each
//   picture's turn comes, so one drawn in the meantime is skipped.
// - Dropping the operation waits for the picture being decoded and drops it; a batch of
//   textures in flight is finished by the renderer.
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
    static constexpr size_t kBatchBytes = size_t(4) << 20;

    // Whether every picture has been readied (or skipped); a step of the work otherwise.
    bool IsDone();
    // Ends the preload now, before the pictures are needed: waits for the textures or the picture
    // in flight and keeps them (making them again on the main thread would cost the time and
    // memory twice); those not started are left to their first draw. IsDone is true after.
    void Finish();
    // How many pictures were decoded ahead and handed over so far (a failed one is not; its
    // error is logged once, as when it is decoded in place).
    size_t Decoded() const { return handedOver_; }
    ~PreloadOperation();

private:
    friend class ResourceStore;
    // Starts the next batch of textures, or decoding the next picture that wants it; false when
    // nothing is left.
    bool StartNext();
    // Gives the finished decode to its sprite, unless the sprite was drawn meanwhile.
    void HandOver();
    // Starts finding the bands of the next picture that wants them; false when none is left.
    bool StartBands();

    std::vector<std::shared_ptr<const Sprite>> waiting_;   // the next at the back
    std::vector<std::shared_ptr<const Sprite>> toDecode_;  // not made ahead; the next at the front
    std::shared_ptr<const Sprite> current_;
    std::vector<std::shared_ptr<const Sprite>> toBand_;  // left to their first draw; the next at the back
    std::shared_ptr<const Sprite> banding_;              // whose bands are being found
    std::future<Sprite::Bands> bands_;
    std::future<Sprite::Decoded> decoding_;
    size_t handedOver_ = 0;
    bool started_ = false;
    bool making_ = false;  // a batch of textures is being made ahead
};

}  // namespace engine
