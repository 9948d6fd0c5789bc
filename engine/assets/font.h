// Font: a font file from the resource store (.ttf, .otf, .ttc). The store only finds and checks
// it; text rendering opens FilePath() at the sizes it needs.
#pragma once

#include <memory>

#include "engine/assets/asset.h"

namespace engine {

class Font : public Asset {
public:
    static const AssetKind& Kind();
    const std::string& FilePath() const { return File(); }

private:
    Font() = default;
};

}  // namespace engine
