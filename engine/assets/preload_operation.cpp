#include "engine/assets/preload_operation.h"

#include <SDL.h>

#include "engine/tasks/worker.h"

namespace engine {

PreloadOperation::~PreloadOperation() {
    if (decoding_.valid()) decoding_.wait();
}

bool PreloadOperation::StartNext() {
    while (!waiting_.empty()) {
        current_ = std::move(waiting_.back());
        waiting_.pop_back();
        if (!current_->WantsPixelsAhead()) continue;
        // The worker also finds the alpha the pixels share, sparing the frame that makes the
        // texture a look at every pixel.
        decoding_ = RunOnWorker([sprite = current_, find = !current_->KnowsSharedAlpha()] {
            Sprite::Decoded decoded = sprite->Decode(find);
#ifndef __EMSCRIPTEN__
            // SDL keeps an error text per thread, freed for its own threads only: this is not one.
            // (Without threads the decode runs on the main thread, whose text SDL still uses.)
            SDL_TLSCleanup();
#endif
            return decoded;
        });
        return true;
    }
    current_.reset();
    return false;
}

bool PreloadOperation::IsDone() {
    if (!started_) {
        started_ = true;
        StartNext();
    }
    if (decoding_.valid()) {
        // A deferred decode (no worker threads) runs here, in get().
        if (decoding_.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) return false;
        HandOver();
    }
    return !StartNext();
}

void PreloadOperation::Finish() {
    started_ = true;
    if (decoding_.valid()) HandOver();
    waiting_.clear();
    current_.reset();
}

void PreloadOperation::HandOver() {
    Sprite::Decoded decoded = decoding_.get();
    // Drawn while it was decoded, the sprite has its texture, and these pixels are dropped.
    if (current_->WantsPixelsAhead()) {
        current_->Adopt(std::move(decoded));
        if (current_->HoldsPixels()) ++handedOver_;
    }
}

}  // namespace engine
