#include "game/screens/success_panel.h"

#include "game/gameplay/global_business.h"
#include "game/gameplay/level.h"
#include "game/screens/panel_support.h"

using QORVA::Basic::UIPanelLayerType;
using namespace screens;

void SuccessPanel::Describe(engine::ClassBuilder<SuccessPanel>& c) {
    DescribePanel(c, UIPanelLayerType::BOTTOM, GLOABAL_BUSINESS::PANEL_SUCCESS, &Make);
}

void SuccessPanel::InitData() {
    UIPanel::InitData();
    _imgSuccess = FindImage(*this, "Image-SuccessCondition");
}

void SuccessPanel::RefreshUI(Level* level) {
    if (level) ShowSprite(_imgSuccess, level->LevelData.SpTaks_Transparent);
}

void SuccessPanel::AddCallbackToBtn(const std::string& btnName) {
    UIPanel::AddCallbackToBtn(btnName);
    if (btnName == "Button-NextLevel") Flow().NextToLevel();
}
