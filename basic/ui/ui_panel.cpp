/*
 * Connects a panel object to its template instance and switches its visibility through a canvas
 * group. Complete prepares the group and the button listeners before the derived class's InitData
 * runs; afterwards the stack drives Show, Hide, Pause and Resume.
 */
#include "basic/ui/ui_panel.h"

#include "basic/resources/helper.h"
#include "engine/reflect/add_component.h"

namespace QORVA::Basic {

UIPanel::UIPanel(std::string prefabPath, UIPanelLayerType type, engine::RectTransform* rect)
    : _uiPrefabPath(std::move(prefabPath)), _layerType(type), _rectTran(rect) {}

void UIPanel::Complete() {
    engine::RectTransform* rect = _rectTran.Get();
    if (!rect) throw FrameworkException("UIPanel() is error! rect is NULL");
    // Added first, because Show and Hide have no effect without it.
    _canvasGroup = &engine::AddComponent<engine::CanvasGroup>(rect->Owner());

    engine::Ref<UIPanel> self(this);
    for (engine::Button* button : Helper::FindChilds<engine::Button>(&rect->GetTransform(), "", false)) {
        engine::Ref<engine::Button> buttonRef(button);
        // The Ref also covers a click whose earlier listener destroys the panel.
        m_buttonListeners.push_back(button->AddListener([self, buttonRef] {
            if (self && buttonRef) self->AddCallbackToBtn(buttonRef->Name());
        }));
    }
    InitData();
    // Comes last, so the panel ends up hidden whatever InitData did. An override of Hide therefore
    // already runs during construction.
    Hide();
}

void UIPanel::Show() {
    if (engine::CanvasGroup* g = _canvasGroup.Get()) {
        g->alpha = 1.0f;
        g->interactable = true;
        g->blocksRaycasts = true;
    }
}

void UIPanel::Hide() {
    if (engine::CanvasGroup* g = _canvasGroup.Get()) {
        // Zero alpha alone would leave an invisible panel catching clicks, so raycasts are
        // switched off too.
        g->alpha = 0.0f;
        g->interactable = false;
        g->blocksRaycasts = false;
    }
}

void UIPanel::Pause() {
    // Raycast blocking stays on, so clicks on a paused panel do not reach what lies behind it.
    if (engine::CanvasGroup* g = _canvasGroup.Get()) g->interactable = false;
}

void UIPanel::Resume() {
    if (engine::CanvasGroup* g = _canvasGroup.Get()) g->interactable = true;
}

void UIPanel::AddCallbackToBtn(const std::string&) {}
void UIPanel::InitData() {}
void UIPanel::ClearData() {}

}  // namespace QORVA::Basic
