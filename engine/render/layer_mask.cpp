/*
 * Turns layer names into mask bits and back through World, so saved content holds names and not
 * bit numbers. Of skips a name that gets no layer, while Load throws on one.
 */
#include "engine/render/layer_mask.h"

#include <string>

#include "engine/scene/world.h"

namespace engine {

LayerMask LayerMask::Of(std::initializer_list<std::string_view> names) {
    LayerMask mask{0};
    for (std::string_view name : names) {
        int layer = World::NameToLayer(name);
        // The 1 is unsigned so that layer 31 gives 0x80000000 without overflowing a signed int;
        // layer 3 gives 0x8.
        if (layer >= 0) mask.bits |= 1u << layer;
    }
    return mask;
}

Json FieldCodec<LayerMask>::Save(const LayerMask& v, SaveContext&) {
    if (v == LayerMask::Everything()) return "Everything";
    if (v == LayerMask::Nothing()) return "Nothing";
    Json names = Json::array();
    for (int layer = 0; layer < 32; ++layer)
        if (v.Contains(layer)) names.push_back(World::LayerToName(layer));
    return names;
}

void FieldCodec<LayerMask>::Load(LayerMask& v, const Json& j, LoadContext&) {
    if (j.is_string() && j.get<std::string>() == "Everything") {
        v = LayerMask::Everything();
        return;
    }
    if (j.is_string() && j.get<std::string>() == "Nothing") {
        v = LayerMask::Nothing();
        return;
    }
    if (!j.is_array())
        throw ContentError("expected a list of layer names, \"Everything\" or \"Nothing\", found " + JsonTypeName(j));
    // Built aside and assigned last, so a bad entry throws with v unchanged. An empty list leaves
    // the bits at 0, the same as "Nothing".
    LayerMask mask{0};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_string()) throw ContentError("expected a layer name at [" + std::to_string(i) + "]");
        int layer = World::NameToLayer(j[i].get<std::string>());
        if (layer < 0) throw ContentError("layer '" + j[i].get<std::string>() + "': no free layer is left");
        mask.bits |= 1u << layer;
    }
    v = mask;
}

}  // namespace engine
