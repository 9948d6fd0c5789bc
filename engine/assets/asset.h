// Asset: the base of everything the resource store hands out (templates, sprites, audio clips,
// text assets, fonts), and the field mapping that lets a described field hold one by path.
//
// - Assets are shared: the store and every holder keep a std::shared_ptr. The store frees an
//   asset only when it is the last holder (ResourceStore::UnloadUnused).
// - An asset knows the store path it was loaded from ("Boxs/OpenBox") and the file behind it.
// - Each asset class names its kind with a static Kind(): the file extensions it is read from
//   and how its bytes become the asset. Kinds are process-wide constants.
// - A field of type std::shared_ptr<A> (A an asset class) reads the asset's store path from
//   content and loads it through the store; a path that names nothing is a ContentError.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/reflect/field_codec.h"

namespace engine {

// A store failure that names the path and the reason (a path leaving the root, a broken file).
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Asset {
public:
    virtual ~Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    const std::string& Path() const { return path_; }  // store path, no extension
    const std::string& File() const { return file_; }  // the file it was read from

protected:
    Asset() = default;

private:
    friend class ResourceStore;
    std::string path_;
    std::string file_;
};

// What a kind's decoder receives: the store path, the file and its whole contents.
struct AssetSource {
    std::string path;
    std::string file;
    std::string bytes;
};

struct AssetKind {
    const char* name;                     // "sprite", for messages
    std::vector<std::string> extensions;  // tried in this order: ".png", ".svg"
    // True when decode touches nothing but its argument, so asynchronous loads may run it on a
    // worker thread; otherwise it runs on the main thread when the load is handed over.
    bool decodeOffThread;
    // Throws AssetError (or ContentError) naming the file and the place when the bytes are broken.
    std::function<std::shared_ptr<Asset>(AssetSource& source)> decode;
};

template <class A>
concept AssetClass = std::is_base_of_v<Asset, A> && requires {
    { A::Kind() } -> std::same_as<const AssetKind&>;
};

// A load context that also keeps the assets a document names alive for as long as the document
// (a template holds its sprites). Contexts that are not one of these simply do not retain.
class AssetLoadContext : public LoadContext {
public:
    virtual void Retain(std::shared_ptr<Asset> asset) = 0;
};

namespace detail {
// Loads the asset of `kind` at `path` for a field; throws ContentError when nothing is there.
std::shared_ptr<Asset> LoadFieldAsset(const AssetKind& kind, const std::string& path, LoadContext& ctx);
}  // namespace detail

template <AssetClass A>
struct FieldCodec<std::shared_ptr<A>> {
    static constexpr const char* kName = "asset";
    static Json Save(const std::shared_ptr<A>& v, SaveContext&) { return v ? Json(v->Path()) : Json(nullptr); }
    static void Load(std::shared_ptr<A>& v, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        if (!j.is_string())
            throw ContentError(std::string("expected the path of a ") + A::Kind().name + ", found " + JsonTypeName(j));
        v = std::static_pointer_cast<A>(detail::LoadFieldAsset(A::Kind(), j.get<std::string>(), ctx));
    }
};

}  // namespace engine
