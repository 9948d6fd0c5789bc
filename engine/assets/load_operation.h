// LoadOperation: an asynchronous load started by ResourceStore::LoadAsync. Poll IsDone() (or
// co_await engine::WaitDone(op) in a stepped task); once done, Get<T>() is the asset, or nullptr
// when the path named none or its file was broken (the reason is logged at error level).
//
// - The file is read, and for kinds that allow it decoded, by a worker (engine/tasks/worker.h:
//   a thread; in a browser, the main thread when the operation is first polled in a later
//   frame); the asset is handed over to the store on the main thread inside IsDone().
// - A load is never done in the frame that started it, even when the asset was cached already,
//   and always done when polled in a later frame (waiting for the worker if it is still
//   reading), so callers see the same order of events whatever the disk's speed.
// - Main thread only (IsDone, Get). Dropping the operation before it is done waits for its
//   worker to finish the read.
#pragma once

#include <future>
#include <memory>
#include <string>

#include "engine/assets/asset.h"

namespace engine {

class ResourceStore;

class LoadOperation {
public:
    bool IsDone();
    template <class A>
    std::shared_ptr<A> Get() const {
        return std::static_pointer_cast<A>(asset_);
    }
    const std::string& Path() const { return path_; }

private:
    friend class ResourceStore;
    struct Decoded {
        std::shared_ptr<Asset> asset;  // set when decoded on the worker
        AssetSource source;            // otherwise the bytes to decode on the main thread
        std::string error;
    };

    ResourceStore* store_ = nullptr;
    const AssetKind* kind_ = nullptr;
    std::string path_;
    std::string cacheKey_;
    long long startFrame_ = 0;
    bool done_ = false;
    std::shared_ptr<Asset> asset_;
    std::future<Decoded> pending_;  // empty when nothing was to be read
};

// The operation of ResourceStore::UnloadUnused: done once the unused assets are freed.
class UnloadOperation {
public:
    bool IsDone() const { return true; }
    size_t Freed() const { return freed_; }

private:
    friend class ResourceStore;
    size_t freed_ = 0;
};

}  // namespace engine
