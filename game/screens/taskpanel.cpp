#include "game/screens/taskpanel.h"

#include "game/gameplay/global_business.h"
#include "game/gameplay/level.h"
#include "game/screens/panel_support.h"

using QORVA::Basic::UIPanelLayerType;
using namespace screens;

void Taskpanel::Describe(engine::ClassBuilder<Taskpanel>& c) {
    DescribePanel(c, UIPanelLayerType::MID, GLOABAL_BUSINESS::PANEL_TASK, &Make);
}

void Taskpanel::InitData() {
    UIPanel::InitData();
    _imgSuccess = FindImage(*this, "Button-SuccessCondition");
}

void Taskpanel::RefreshUI(Level* level) {
    if (level) ShowSprite(_imgSuccess, level->LevelData.SpTask);
}

void Taskpanel::AddCallbackToBtn(const std::string& btnName) {
    UIPanel::AddCallbackToBtn(btnName);
    if (btnName == "Button-SuccessCondition") Flow().ShowTaskPanel(false);
}
