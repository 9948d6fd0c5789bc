// TextAsset: a text file from the resource store (.txt, .xml, .json, .csv), kept as its bytes.
// A leading UTF-8 byte-order mark is dropped.
#pragma once

#include <memory>
#include <string>

#include "engine/assets/asset.h"

namespace engine {

class TextAsset : public Asset {
public:
    static const AssetKind& Kind();
    const std::string& Text() const { return text_; }

private:
    explicit TextAsset(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

}  // namespace engine
