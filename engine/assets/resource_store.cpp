/*
 * Finds asset files under an ordered list of roots, decodes them through their AssetKind and
 * shares the results. Two maps work together: byPath_ leads from kind and path to a cache key, and
 * cache_ from that key to the asset, so changing the roots must clear both. Synchronous loads run
 * from LoadKind through Locate and Decode to Adopt; asynchronous ones read on a worker and enter
 * the cache only when LoadOperation::IsDone is polled in a later frame.
 */
#include "engine/assets/resource_store.h"

#include "engine/assets/sprite.h"
#include "engine/assets/template.h"

#include "engine/log/guarded_call.h"
#include "engine/log/log.h"
#include "engine/platform/asset_folders.h"
#include "engine/platform/files.h"
#include "engine/tasks/worker.h"
#include "engine/time/time.h"

namespace engine {

namespace {

// Skipped by List, since a kind with the extension ".json" would otherwise match these files too.
constexpr std::string_view kSpriteSettings = ".sprite.json";

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

std::string ReadWholeFile(const std::string& file) {
    std::optional<std::string> bytes = Files::Read(file);
    if (!bytes) throw AssetError("cannot read '" + file + "'");
    return std::move(*bytes);
}

// Erases a key from the in-progress set when a decode ends, however it ends.
struct LoadingMark {
    std::set<std::string>& set;
    std::string key;
    ~LoadingMark() { set.erase(key); }
};

}  // namespace

ResourceStore& ResourceStore::Instance() {
    static ResourceStore store;
    return store;
}

ResourceStore::ResourceStore() { ResetRoots(); }

// The last folder is the one searched last; back() needs the list to have at least one.
std::string ResourceStore::BuiltInRoot() { return AssetFolders::Current().resources.back(); }

// The new root goes in front, so its files hide those of the same path in older roots. Cached
// assets may come from a file that is now hidden, hence the clearing.
void ResourceStore::AddRoot(std::string root) {
    roots_.insert(roots_.begin(), std::move(root));
    ClearCache();
}

void ResourceStore::ResetRoots() { SetRoots(AssetFolders::Current().resources); }

void ResourceStore::SetRoots(std::vector<std::string> roots) {
    roots_ = std::move(roots);
    ClearCache();
}

std::vector<std::string> ResourceStore::Roots() const { return roots_; }

// Assets still held elsewhere live on, but the next load of their path decodes a new object.
void ResourceStore::ClearCache() {
    cache_.clear();
    byPath_.clear();
}

// Throws on a bad path and returns normally on a good one. Only whole steps are compared, so
// "a..b" passes while "a/../b" does not.
void ResourceStore::CheckPath(std::string_view path, bool allowEmpty) {
    auto refuse = [&](const std::string& why) {
        throw AssetError("resource path '" + std::string(path) + "' is refused: " + why);
    };
    if (path.empty()) {
        if (allowEmpty) return;
        refuse("it is empty");
    }
    if (path.front() == '/' || path.find('\\') != std::string_view::npos || path.find(':') != std::string_view::npos)
        refuse("only relative paths with '/' between folders name assets");
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view step = path.substr(start, end - start);
        if (step == "..") refuse("'..' would leave the resource root");
        if (step == ".") refuse("'.' is not a folder name");
        // A single slash at the end is let through: "ui/" ends in an empty step that reaches the
        // end of the path, while "ui//a" is refused.
        if (step.empty() && end != path.size()) refuse("it has an empty folder name");
        start = end + 1;
    }
}

// The kind is part of the key, so one file loaded as two kinds gives two assets.
std::string ResourceStore::CacheKey(const AssetKind& kind, const std::string& file) {
    return std::string(kind.name) + "|" + Files::Identity(file);
}

// Roots are the outer loop: a file in an earlier root wins with any of the kind's extensions over
// one in a later root. A link out of its root throws rather than letting the search go on.
std::optional<std::string> ResourceStore::Locate(const AssetKind& kind, std::string_view path) const {
    CheckPath(path, false);
    for (auto& root : roots_) {
        for (auto& ext : kind.extensions) {
            std::string file = Files::Join(root, std::string(path) + ext);
            if (!Files::IsFile(file)) continue;
            if (!Files::InsideFolder(file, root))
                throw AssetError("resource path '" + std::string(path) + "' is refused: '" + file +
                                 "' links out of the resource root '" + root + "'");
            return file;
        }
    }
    return std::nullopt;
}

std::shared_ptr<Asset> ResourceStore::Decode(const AssetKind& kind, AssetSource& source) {
    std::string key = CacheKey(kind, source.file);
    // Decoding may load further assets through this store. If that chain comes back to a key still
    // being decoded, the insert fails and the load ends in an error instead of endless recursion.
    if (!loading_.insert(key).second)
        throw AssetError(std::string(kind.name) + " '" + source.path +
                         "' names itself (directly or through other assets)");
    LoadingMark mark{loading_, key};
    return Adopt(key, kind.decode(source), source);
}

// Callers must use the returned asset, which may be another object than the one passed in. Path
// and file are set only on an asset that enters the cache here.
std::shared_ptr<Asset> ResourceStore::Adopt(const std::string& key, std::shared_ptr<Asset> asset,
                                            const AssetSource& source) {
    if (!asset) throw AssetError("'" + source.file + "' decoded to nothing");
    auto [it, added] = cache_.emplace(key, asset);
    if (!added) return it->second;  // an earlier load of the same file won
    asset->path_ = source.path;
    asset->file_ = source.file;
    return asset;
}

// An empty path or a missing file gives nullptr; a refused path, an unreadable file or a failed
// decode throws.
std::shared_ptr<Asset> ResourceStore::LoadKind(const AssetKind& kind, std::string_view path) {
    if (path.empty()) return nullptr;
    CheckPath(path, false);
    // A path loaded before needs no look at the disk: the roots have not changed since.
    std::string pathKey = std::string(kind.name) + "|" + std::string(path);
    // The key may be known while its asset is not cached, as after a decode that threw, so both
    // lookups must succeed.
    if (auto known = byPath_.find(pathKey); known != byPath_.end())
        if (auto it = cache_.find(known->second); it != cache_.end()) return it->second;
    std::optional<std::string> file = Locate(kind, path);
    if (!file) return nullptr;
    std::string key = CacheKey(kind, *file);
    byPath_[pathKey] = key;
    // Another path may already have loaded the same file.
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    AssetSource source{std::string(path), *file, ReadWholeFile(*file)};
    return Decode(kind, source);
}

std::vector<std::string> ResourceStore::List(const AssetKind& kind, std::string_view folder) const {
    CheckPath(folder, true);
    std::string prefix(folder);
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    std::set<std::string> paths;  // ordered by path; a path found in several roots is listed once
    for (auto& root : roots_) {
        std::string dir = prefix.empty() ? root : Files::Join(root, prefix);
        std::vector<std::string> files;
        try {
            files = Files::List(dir);
        } catch (const FileError& e) {
            throw AssetError("cannot list the folder '" + dir + "': " + e.what());
        }
        for (auto& file : files) {
            std::string_view name = std::string_view(file).substr(file.rfind('/') + 1);
            if (EndsWith(name, kSpriteSettings)) continue;
            for (auto& ext : kind.extensions) {
                // A file named just ".png" would leave an empty asset name, so it is passed over.
                if (!EndsWith(name, ext) || name.size() == ext.size()) continue;
                // For the folder "ui", a file "icons/a.png" becomes "ui/icons/a", a path LoadKind
                // accepts. The set also merges files that differ only in their extension.
                std::string rel = prefix.empty() ? file : prefix + "/" + file;
                paths.insert(rel.substr(0, rel.size() - ext.size()));
                break;
            }
        }
    }
    return {paths.begin(), paths.end()};
}

// A file that is gone by the time it is loaded is left out, but one that fails to decode throws
// and ends the whole call.
std::vector<std::shared_ptr<Asset>> ResourceStore::LoadAllKind(const AssetKind& kind, std::string_view folder) {
    std::vector<std::shared_ptr<Asset>> out;
    for (auto& p : List(kind, folder))
        if (auto asset = LoadKind(kind, p)) out.push_back(std::move(asset));
    return out;
}

// The operation keeps pointers to the store and the kind, so both must outlive it. Locate runs
// here, so a refused path throws from this call and not from the poll. An empty path, a missing
// file or a cached asset needs no worker, and the operation returned has nothing pending.
std::shared_ptr<LoadOperation> ResourceStore::LoadAsyncKind(const AssetKind& kind, std::string_view path) {
    auto op = std::make_shared<LoadOperation>();
    op->store_ = this;
    op->kind_ = &kind;
    op->path_ = std::string(path);
    op->startFrame_ = Time::FrameCount();
    if (path.empty()) return op;
    std::optional<std::string> file = Locate(kind, path);
    if (!file) return op;
    op->cacheKey_ = CacheKey(kind, *file);
    if (auto it = cache_.find(op->cacheKey_); it != cache_.end()) {
        op->asset_ = it->second;
        return op;
    }
    const AssetKind* k = &kind;
    op->pending_ = RunOnWorker([k, source = AssetSource{op->path_, *file, {}}]() mutable {
        LoadOperation::Decoded out;
        try {
            source.bytes = ReadWholeFile(source.file);
            // A kind that may not decode on a worker only has its bytes read here; IsDone decodes
            // them.
            if (k->decodeOffThread) out.asset = k->decode(source);
        } catch (const std::exception& e) {
            // The error travels as text and is thrown again in IsDone, where the load's name is
            // added.
            out.error = e.what();
        }
        out.source = std::move(source);
        return out;
    });
    return op;
}

std::shared_ptr<PreloadOperation> ResourceStore::Preload(const std::vector<std::shared_ptr<Asset>>& assets) {
    auto op = std::make_shared<PreloadOperation>();
    std::set<const Asset*> seen;
    std::vector<std::shared_ptr<const Sprite>> order;
    auto visit = [&](auto& self, const std::shared_ptr<Asset>& asset) -> void {
        // Marking each asset before going into it visits shared ones once and ends cycles of
        // templates.
        if (!asset || !seen.insert(asset.get()).second) return;
        if (auto sprite = std::dynamic_pointer_cast<const Sprite>(asset)) order.push_back(std::move(sprite));
        else if (auto* templ = dynamic_cast<const Template*>(asset.get()))
            for (const std::shared_ptr<Asset>& named : templ->Assets()) self(self, named);
    };
    for (const std::shared_ptr<Asset>& asset : assets) visit(visit, asset);
    // Reversed because PreloadOperation takes from the back: visited a, b, c is stored c, b, a,
    // and a is readied first.
    op->waiting_.assign(order.rbegin(), order.rend());
    return op;
}

bool LoadOperation::IsDone() {
    if (done_) return true;
    // Even a cached asset is not reported in the frame that asked for it, so callers see the same
    // order of events either way.
    if (Time::FrameCount() <= startFrame_) return false;
    if (pending_.valid()) {
        Decoded decoded = pending_.get();
        const bool loaded = GuardedCall(
            [&] {
                if (!decoded.error.empty()) throw AssetError(decoded.error);
                // In order: adopt what the worker decoded, else use what another load cached
                // meanwhile, else decode the bytes now.
                if (decoded.asset) asset_ = store_->Adopt(cacheKey_, std::move(decoded.asset), decoded.source);
                else if (auto it = store_->cache_.find(cacheKey_); it != store_->cache_.end()) asset_ = it->second;
                else asset_ = store_->Decode(*kind_, decoded.source);
            },
            [&] { return "asynchronous load of " + std::string(kind_->name) + " '" + path_ + "'"; });
        // A failed load still counts as done, with no asset.
        if (!loaded) asset_ = nullptr;
    }
    done_ = true;
    return true;
}

std::shared_ptr<UnloadOperation> ResourceStore::UnloadUnused() {
    auto op = std::make_shared<UnloadOperation>();
    // Freeing an asset may drop the last other hold on one already passed over. If a sprite comes
    // before the template holding it, the first pass frees the template, the second the sprite,
    // and the third frees nothing and ends the loop.
    for (bool freed = true; freed;) {
        freed = false;
        for (auto it = cache_.begin(); it != cache_.end();) {
            // A count of one means that only the cache holds the asset.
            if (it->second.use_count() == 1) {
                it = cache_.erase(it);
                ++op->freed_;
                freed = true;
            } else {
                ++it;
            }
        }
    }
    std::erase_if(byPath_, [&](auto& entry) { return !cache_.count(entry.second); });
    return op;
}

namespace detail {
// Loads an asset named by a field of some content. Here a missing asset is an error, and so is an
// empty path, since LoadKind returns nullptr for both; an AssetError is passed on as a
// ContentError.
std::shared_ptr<Asset> LoadFieldAsset(const AssetKind& kind, const std::string& path, LoadContext& ctx) {
    std::shared_ptr<Asset> asset;
    try {
        asset = ResourceStore::Instance().LoadKind(kind, path);
    } catch (const AssetError& e) {
        throw ContentError(e.what());
    }
    if (!asset) throw ContentError(std::string(kind.name) + " '" + path + "' is not in the resource store");
    if (auto* assets = dynamic_cast<AssetLoadContext*>(&ctx)) assets->Retain(asset);
    return asset;
}
}  // namespace detail

}  // namespace engine
