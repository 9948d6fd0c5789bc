// The layer a panel lies on. A larger value is a higher layer; the panel stack compares them.
#pragma once

#include <cstdint>
#include <utility>

#include "engine/reflect/field_codec.h"

namespace QORVA::Basic {

enum class UIPanelLayerType : int32_t {
    NOEN = 0,    // no layer: such a panel cannot be placed
    BOTTOM = 1,  // full screens, under "BOTTOM"
    MID = 2,     // overlays over a full screen, under "MID"
    TOP = 3,     // overlays over everything, under "TOP"
};

}  // namespace QORVA::Basic

template <>
struct engine::EnumDescription<QORVA::Basic::UIPanelLayerType> {
    using L = QORVA::Basic::UIPanelLayerType;
    static constexpr std::pair<L, const char*> members[] = {
        {L::NOEN, "NOEN"}, {L::BOTTOM, "BOTTOM"}, {L::MID, "MID"}, {L::TOP, "TOP"}};
};
