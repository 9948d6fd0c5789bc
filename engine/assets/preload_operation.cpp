#include "engine/assets/preload_operation.h"

#include <SDL.h>

#include <algorithm>

#include "engine/assets/texture_maker.h"
#include "engine/tasks/worker.h"

namespace engine {

PreloadOperation::~PreloadOperation() {
    if (decoding_.valid()) decoding_.wait();
    if (bands_.valid()) bands_.wait();
}

bool PreloadOperation::StartBands() {
    while (!toBand_.empty()) {
        banding_ = std::move(toBand_.back());
        toBand_.pop_back();
        if (!banding_->WantsBands()) continue;
        bands_ = RunOnWorker([sprite = banding_, bytes = banding_->HeldBytes()] { return sprite->FindBands(bytes); });
        return true;
    }
    banding_.reset();
    return false;
}

bool PreloadOperation::StartNext() {
    if (TextureMaker* maker = TextureMaker::Current(); maker && !waiting_.empty()) {
        TextureMaker::Pictures batch;
        size_t bytes = 0;
        while (!waiting_.empty() && bytes < kBatchBytes) {
            auto sprite = std::move(waiting_.back());
            waiting_.pop_back();
            // Pixels at hand already make their texture in their first draw.
            if (sprite->HoldsPixels() || !sprite->DecodeError().empty()) continue;
            if (maker->TakesOverAtFirstDraw(*sprite)) {
                toBand_.insert(toBand_.begin(), std::move(sprite));
                if (!bands_.valid()) StartBands();
                continue;
            }
            // A picture written row by row knows its size from its header (an SVG's would be
            // rasterised to tell it).
            if (sprite->WritesPixels())
                bytes += size_t(std::max(0, sprite->Width())) * size_t(std::max(0, sprite->Height())) * 4;
            batch.push_back(sprite);
        }
        for (auto& refused : maker->StartAhead(batch))
            toDecode_.push_back(std::static_pointer_cast<const Sprite>(refused));
        making_ = true;
        return true;
    }
    // Decoded ahead: those not made ahead in their order, or every picture without a maker.
    if (toDecode_.empty()) {
        toDecode_.assign(waiting_.rbegin(), waiting_.rend());
        waiting_.clear();
    }
    while (!toDecode_.empty()) {
        current_ = std::move(toDecode_.front());
        toDecode_.erase(toDecode_.begin());
        if (!current_->WantsPixelsAhead()) continue;
        // The worker also finds the alpha the pixels share, sparing the frame that makes the
        // texture a look at every pixel.
        decoding_ =
            RunOnWorker([sprite = current_, bytes = current_->HeldBytes(), find = !current_->KnowsSharedAlpha()] {
                Sprite::Decoded decoded = sprite->DecodeFrom(bytes, find);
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
    // The bands are found beside the batches and decodes below.
    if (bands_.valid() && bands_.wait_for(std::chrono::seconds(0)) != std::future_status::timeout) {
        banding_->AdoptBands(bands_.get());
        StartBands();
    }
    if (making_) {
        if (TextureMaker* maker = TextureMaker::Current(); maker && !maker->AheadDone(false)) return false;
        making_ = false;
    }
    if (decoding_.valid()) {
        // A deferred decode (no worker threads) runs here, in get().
        if (decoding_.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) return false;
        HandOver();
    }
    return !StartNext() && !bands_.valid();
}

void PreloadOperation::Finish() {
    started_ = true;
    if (TextureMaker* maker = TextureMaker::Current(); maker && making_) maker->AheadDone(true);
    making_ = false;
    if (decoding_.valid()) HandOver();
    if (bands_.valid()) banding_->AdoptBands(bands_.get());
    waiting_.clear();
    toBand_.clear();
    banding_.reset();
    toDecode_.clear();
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
