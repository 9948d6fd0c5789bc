#include "basic/ui/ui_manager.h"

namespace QORVA::Basic {

void UIManager::Describe(engine::ClassBuilder<UIManager>& c) {
    c.Base<ManagerBase>();
    c.Factory<ManagerBase>([] { return std::unique_ptr<UIManager>(new UIManager()); });
}

void UIManager::SetUIResolution(engine::Vec2 resolution) { m_referenceResolution = resolution; }

void UIManager::GetAllUIPanel(const std::string&) {}

}  // namespace QORVA::Basic
