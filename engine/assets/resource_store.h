// ResourceStore: the process-wide store of authored assets, addressed by path without extension
// ("UIPanels/Panel-Level", "Musics/Captured").
//
// - Roots: the extra roots given with AddRoot (--resources DIR), newest first, then the built-in
//   roots of the platform (AssetFolders::Current(): the package's Resources, or on the desktop
//   the build's cooked pictures and the source tree's assets/Resources). A path is looked up in each root in that order
//   and, within a root, with each extension of the asset's kind in the kind's order.
// - Confinement: a path must be relative, use "/" between folders and never step out with "..";
//   a file reached through a link that leaves its root is refused. These are AssetErrors, as are
//   broken files; a path that names nothing is not an error (Load returns nullptr).
// - Caching: every loaded asset stays cached until UnloadUnused finds the store its only holder;
//   loading it again before that returns the same object.
// - Folders: LoadAll lists the folder and its subfolders in every root, a path in an earlier root
//   hiding the same path in a later one, and returns the assets sorted by path. A root inside a
//   package is listed from the package's index (engine/platform/files.h).
// - Files named "*.sprite.json" are a sprite's settings, never assets of their own.
// - Preload decodes the pictures of assets already loaded ahead of their first draw, over
//   several frames (preload_operation.h).
// Main thread only, apart from the workers of asynchronous loads, which touch no shared state.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/load_operation.h"
#include "engine/assets/preload_operation.h"

namespace engine {

class ResourceStore {
public:
    static ResourceStore& Instance();

    // --- Roots
    static std::string BuiltInRoot();               // the authored content: the last built-in root
    void AddRoot(std::string root);                 // searched before every root added earlier
    void ResetRoots();                              // back to the built-in roots alone
    void SetRoots(std::vector<std::string> roots);  // exactly these, in search order
    std::vector<std::string> Roots() const;

    // --- Loading
    template <AssetClass A>
    std::shared_ptr<A> Load(std::string_view path) {
        return std::static_pointer_cast<A>(LoadKind(A::Kind(), path));
    }
    template <AssetClass A>
    std::vector<std::shared_ptr<A>> LoadAll(std::string_view folder) {
        std::vector<std::shared_ptr<A>> out;
        for (auto& asset : LoadAllKind(A::Kind(), folder)) out.push_back(std::static_pointer_cast<A>(asset));
        return out;
    }
    // Throws AssetError at once for a path that is not allowed; a missing or broken asset ends
    // the operation with nullptr.
    template <AssetClass A>
    std::shared_ptr<LoadOperation> LoadAsync(std::string_view path) {
        return LoadAsyncKind(A::Kind(), path);
    }

    std::shared_ptr<Asset> LoadKind(const AssetKind& kind, std::string_view path);
    std::vector<std::shared_ptr<Asset>> LoadAllKind(const AssetKind& kind, std::string_view folder);
    std::shared_ptr<LoadOperation> LoadAsyncKind(const AssetKind& kind, std::string_view path);

    // The store paths of a kind in a folder and its subfolders, over every root, sorted.
    std::vector<std::string> List(const AssetKind& kind, std::string_view folder) const;
    // The file a path names for a kind, or nothing. Throws AssetError like Load.
    std::optional<std::string> Locate(const AssetKind& kind, std::string_view path) const;

    // Decodes, from the operation's first poll on, the pictures of `assets` (sprites, and the sprites templates name,
    // through the templates they name), each picture once, in the order named.
    std::shared_ptr<PreloadOperation> Preload(const std::vector<std::shared_ptr<Asset>>& assets);

    // --- Freeing
    // Frees every cached asset that nothing else holds, repeating until none is left (an asset
    // freed can leave what it held unused).
    std::shared_ptr<UnloadOperation> UnloadUnused();
    size_t CachedCount() const { return cache_.size(); }
    // Drops the whole cache (holders keep their assets); for tests and a changed root list.
    void ClearCache();

    // Throws AssetError naming `path` and the reason when it is no store path; `allowEmpty`
    // accepts "" (the roots themselves, for folders).
    static void CheckPath(std::string_view path, bool allowEmpty);

private:
    friend class LoadOperation;
    ResourceStore();

    std::shared_ptr<Asset> Decode(const AssetKind& kind, AssetSource& source);
    std::shared_ptr<Asset> Adopt(const std::string& key, std::shared_ptr<Asset> asset, const AssetSource& source);
    static std::string CacheKey(const AssetKind& kind, const std::string& file);

    std::vector<std::string> roots_;                       // search order
    std::map<std::string, std::shared_ptr<Asset>> cache_;  // by kind and real file
    std::map<std::string, std::string> byPath_;            // kind and store path -> cache_ key
    std::set<std::string> loading_;  // files being decoded now, to catch templates naming themselves
};

}  // namespace engine
