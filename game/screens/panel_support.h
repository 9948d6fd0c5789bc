// What the start, pause, task and result screens share: the game flow their buttons call, the
// description every panel class gives itself, and showing a level's picture in an image.
#pragma once

#include <memory>
#include <string>

#include "basic/core/game_manager.h"
#include "basic/resources/helper.h"
#include "basic/ui/bind_ui_panel_attribute.h"
#include "basic/ui/ui_panel.h"
#include "engine/reflect/class_builder.h"
#include "engine/ui/image.h"
#include "game/gameplay/level_mgr.h"

namespace screens {

inline LevelMgr& Flow() { return QORVA::Basic::GameManager::Instance().GetManager<LevelMgr>(); }

// `make` is the class's own (private) factory, handed over by its Describe.
template <class Panel, class Make>
void DescribePanel(engine::ClassBuilder<Panel>& c, QORVA::Basic::UIPanelLayerType layer, const char* path, Make make) {
    c.template Base<QORVA::Basic::UIPanel>();
    c.template Annotate<QORVA::Basic::BindUIPanelAttribute>(layer, path);
    c.template Factory<QORVA::Basic::UIPanel, std::string, QORVA::Basic::UIPanelLayerType, engine::RectTransform*>(
        make);
}

inline engine::Image* FindImage(const QORVA::Basic::UIPanel& panel, const std::string& path) {
    return QORVA::Basic::Helper::FindChild<engine::Image>(&panel._rectTran->GetTransform(), path);
}

inline void ShowSprite(engine::Ref<engine::Image>& image, const std::shared_ptr<engine::Sprite>& sprite) {
    if (image && image->sprite != sprite) image->sprite = sprite;
}

}  // namespace screens
