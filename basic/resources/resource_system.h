// ResourceSystem: the framework's stateless front of the engine's resource store. Loads one
// asset or a folder by path (no extension), synchronously or in a stepped task on the root
// object, decodes pictures ahead of their first draw, and frees what nothing references.
//
// - T is an asset class of the engine (Template, Sprite, AudioClip, TextAsset, Font), or a
//   component class: then the templates whose root carries a T are meant ("Levels" with Level).
// - Store errors (a refused path, a broken file) are logged at error level, first the call's own
//   line ("LoadAsset() is error! assetPath = <path>"), then the error's message, and the call
//   returns nothing. A path that names nothing returns nothing without a log.
// - Asynchronous loads hand the asset to the callback on a later frame (nullptr when the path
//   named nothing). Tasks run on the root object and end with it.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/assets/resource_store.h"
#include "engine/assets/template.h"
#include "engine/log/guarded_call.h"
#include "engine/log/log.h"
#include "engine/scene/component.h"

namespace QORVA::Basic {

namespace detail {
template <class T>
struct StoredAs {
    using type = T;
};
template <class T>
requires std::is_base_of_v<engine::Component, T>
struct StoredAs<T> {
    using type = engine::Template;
};
}  // namespace detail

// What LoadAsset<T> hands out: T itself for asset classes, the template for component classes.
template <class T>
using AssetOf = typename detail::StoredAs<T>::type;

class ResourceSystem {
public:
    template <class T>
    static std::shared_ptr<AssetOf<T>> LoadAsset(const std::string& assetPath);

    template <class T>
    static void LoadAssetAsync(const std::string& assetPath, std::function<void(std::shared_ptr<AssetOf<T>>)> action);

    // `cacheAssets` has no effect: the store decides what stays cached.
    template <class T>
    static std::optional<std::vector<std::shared_ptr<AssetOf<T>>>> LoadAllAssets(const std::string& assetPath,
                                                                                 bool cacheAssets);

    // Starts the stepped task that decodes the pictures of `assets` ahead of their first draw
    // (a sprite, the sprites a template names), one step a frame from the next frame on (the
    // frame that asks, which usually opens a screen, is left alone), the decoding itself on a
    // worker thread (engine/assets/preload_operation.h). Each call starts a task of its own; the
    // operation returned lets the caller finish it before the pictures are needed.
    static std::shared_ptr<engine::PreloadOperation> PreloadAsync(
        const std::vector<std::shared_ptr<engine::Asset>>& assets);

    // Starts the stepped task that frees the store's unused assets (twice, as freeing one asset
    // can leave others unused). Each call starts a task of its own.
    static void ClearAllUnsedDataAsync();

private:
    template <class T>
    static bool Matches(const std::shared_ptr<AssetOf<T>>& asset) {
        if constexpr (std::is_base_of_v<engine::Component, T>) return asset && asset->template Prototype<T>();
        else return asset != nullptr;
    }
    static void LogFailure(const char* line, const std::string& assetPath, std::string_view reason);
    static void StartLoadTask(const engine::AssetKind& kind, const std::string& assetPath,
                              std::function<void(std::shared_ptr<engine::Asset>)> action);
};

template <class T>
std::shared_ptr<AssetOf<T>> ResourceSystem::LoadAsset(const std::string& assetPath) {
    std::shared_ptr<AssetOf<T>> asset;
    engine::GuardedCall(
        [&] { asset = engine::ResourceStore::Instance().Load<AssetOf<T>>(assetPath); },
        [&](std::string_view reason) { LogFailure("LoadAsset() is error! assetPath = ", assetPath, reason); });
    return Matches<T>(asset) ? asset : nullptr;
}

template <class T>
void ResourceSystem::LoadAssetAsync(const std::string& assetPath,
                                    std::function<void(std::shared_ptr<AssetOf<T>>)> action) {
    StartLoadTask(AssetOf<T>::Kind(), assetPath, [action = std::move(action)](std::shared_ptr<engine::Asset> asset) {
        if (!action) return;
        auto typed = std::static_pointer_cast<AssetOf<T>>(std::move(asset));
        action(Matches<T>(typed) ? typed : nullptr);
    });
}

template <class T>
std::optional<std::vector<std::shared_ptr<AssetOf<T>>>> ResourceSystem::LoadAllAssets(const std::string& assetPath,
                                                                                      bool) {
    std::vector<std::shared_ptr<AssetOf<T>>> out;
    const bool loaded = engine::GuardedCall(
        [&] {
            for (auto& asset : engine::ResourceStore::Instance().LoadAll<AssetOf<T>>(assetPath))
                if (Matches<T>(asset)) out.push_back(std::move(asset));
        },
        [&](std::string_view reason) { LogFailure("LoadAllAssets() is error! assetPath = ", assetPath, reason); });
    if (!loaded) return std::nullopt;
    return out;
}

}  // namespace QORVA::Basic
