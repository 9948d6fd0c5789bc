#include "engine/assets/font.h"

namespace engine {

const AssetKind& Font::Kind() {
    static const AssetKind kind{
        "font", {".ttf", ".otf", ".ttc"}, true, [](AssetSource& source) -> std::shared_ptr<Asset> {
            // Every font format starts with a four-byte tag; anything shorter cannot be one.
            if (source.bytes.size() < 4) throw AssetError("'" + source.file + "' is not a font file");
            return std::shared_ptr<Font>(new Font());
        }};
    return kind;
}

}  // namespace engine
