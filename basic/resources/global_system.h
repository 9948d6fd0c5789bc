// The framework's constants.
#pragma once

#include "engine/math/vector.h"

namespace QORVA::Basic {

struct GLOBAL_SYSTEM {
    // Canvas scaler scale mode of the UI root: scale with the screen size.
    static constexpr int CANVASSCALER_SCALEMODE = 1;
    // Reference resolution the UI root starts with in landscape-left (swapped otherwise).
    static inline engine::Vec2 SCREEN_RATIO{1920.0f, 1080.0f};
    static constexpr const char* ASSEMBLYH_GAMEPLAY = "Assembly-Gameplay";
    static constexpr const char* ASSEMBLY_QORVA_BASIC = "QORVA-Basic";
    // Template path under which a loading panel is registered.
    static constexpr const char* PATH_PANEL_LOAD = "UI/Panel-Load";
};

}  // namespace QORVA::Basic
