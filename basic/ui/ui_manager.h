// UIManager: the UI root (canvas, three layers, event system, UI camera) and the panel stack.
#pragma once

#include <string>

#include "basic/core/manager_base.h"
#include "engine/math/vector.h"
#include "engine/reflect/class_builder.h"

namespace QORVA::Basic {

class UIManager : public ManagerBase {
public:
    // The canvas scaler's reference resolution, exactly as given.
    void SetUIResolution(engine::Vec2 resolution);
    // Discovers and builds the panel classes of the named module.
    void GetAllUIPanel(const std::string& assemblyName);

    static void Describe(engine::ClassBuilder<UIManager>& c);

private:
    UIManager() = default;

    engine::Vec2 m_referenceResolution;
};

}  // namespace QORVA::Basic
