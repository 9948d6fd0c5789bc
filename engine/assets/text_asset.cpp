/*
 * Makes a text asset by trimming the byte-order mark in the source's own buffer and moving that
 * buffer into the asset without a copy.
 */
#include "engine/assets/text_asset.h"

#include "engine/assets/file_text.h"

namespace engine {

const AssetKind& TextAsset::Kind() {
    static const AssetKind kind{
        "text asset", {".txt", ".xml", ".json", ".csv"}, true, [](AssetSource& source) -> std::shared_ptr<Asset> {
            std::string& bytes = source.bytes;
            DropByteOrderMark(bytes);
            return std::shared_ptr<TextAsset>(new TextAsset(std::move(bytes)));
        }};
    return kind;
}

}  // namespace engine
