// LayerMask: a set of the world's named layers (World::NameToLayer), as a 32-bit mask. Cameras
// use one to choose what they draw. Content writes it as a list of layer names
// (["Default", "UI"]), or "Everything" / "Nothing".
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "engine/reflect/field_codec.h"

namespace engine {

struct LayerMask {
    uint32_t bits = 0xFFFFFFFFu;

    static LayerMask Everything() { return {}; }
    static LayerMask Nothing() { return {0}; }
    // The mask of the named layers; an unknown name is registered as a new layer.
    static LayerMask Of(std::initializer_list<std::string_view> names);

    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    friend bool operator==(LayerMask a, LayerMask b) = default;
};

template <>
struct FieldCodec<LayerMask> {
    static constexpr const char* kName = "layer mask";
    static Json Save(const LayerMask& v, SaveContext&);
    static void Load(LayerMask& v, const Json& j, LoadContext&);
};

}  // namespace engine
