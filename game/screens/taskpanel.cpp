/*
 * Fills the task overlay from the level passed in, and closes it through the game flow when its
 * picture button is pressed.
 */
#include "game/screens/taskpanel.h"

#include "game/gameplay/global_business.h"
#include "game/gameplay/level.h"
#include "game/screens/panel_support.h"

using QORVA::Basic::UIPanelLayerType;
using namespace screens;

void Taskpanel::Describe(engine::ClassBuilder<Taskpanel>& c) {
    QORVA::Basic::PanelFactory::Describe(c, UIPanelLayerType::MID, GLOABAL_BUSINESS::PANEL_TASK);
}

void Taskpanel::InitData() {
    UIPanel::InitData();
    _imgSuccess = FindImage(*this, "Button-SuccessCondition");
    _textGoal = FindWidget<engine::Text>(*this, "Text-Goal");
}

void Taskpanel::RefreshUI(Level* level) {
    // Comes before the null check, so the hint is refreshed even when no level is given.
    ShowInputHint(*this);
    if (!level) return;
    ShowSprite(_imgSuccess, level->LevelData.SpTask);
    const SuccessCondition& goal = level->LevelData.SuccessCondition;
    // A snapshot of the count: a catch made later shows after the next RefreshUI.
    SetText(*this, _textGoal.Get(),
            "已抓到 " + std::to_string(level->CorrectCur()) + "/" + std::to_string(goal.NeedGirlCount));
}

void Taskpanel::AddCallbackToBtn(const std::string& btnName) {
    ClickSound(btnName);
    UIPanel::AddCallbackToBtn(btnName);
    if (btnName == "Button-SuccessCondition") Flow().ShowTaskPanel(false);
}
