// BindUIPanelAttribute: the class annotation that ties a panel class to its template and layer.
// The template path is also the key under which the UI manager registers the panel.
//
//   c.Annotate<BindUIPanelAttribute>(UIPanelLayerType::BOTTOM, "UIPanels/Panel-Start");
#pragma once

#include <string>
#include <utility>

#include "basic/ui/ui_panel_layer_type.h"
#include "engine/reflect/class_info.h"

namespace QORVA::Basic {

struct BindUIPanelAttribute : engine::Annotation {
    BindUIPanelAttribute(QORVA::Basic::UIPanelLayerType type, std::string prefabPath)
        : UIPanelLayerType(type), PrefabPath(std::move(prefabPath)) {}

    QORVA::Basic::UIPanelLayerType UIPanelLayerType;
    std::string PrefabPath;
};

}  // namespace QORVA::Basic
