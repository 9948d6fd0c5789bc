/*
 * Fills the failure screen in two stages: InitData looks up the widgets, and RefreshUI, called
 * once the panel is pushed, puts in the lost level's data. The restart button goes back through
 * the game flow, which enters the same level number again.
 */
#include "game/screens/failure_panel.h"

#include "game/gameplay/global_business.h"
#include "game/gameplay/level.h"
#include "game/screens/panel_support.h"
#include "game/screens/success_panel.h"

using QORVA::Basic::UIPanelLayerType;
using namespace screens;

void FailurePanel::Describe(engine::ClassBuilder<FailurePanel>& c) {
    QORVA::Basic::PanelFactory::Describe(c, UIPanelLayerType::BOTTOM, GLOABAL_BUSINESS::PANEL_FAILURE);
}

void FailurePanel::InitData() {
    UIPanel::InitData();
    _imgSuccessCondition = FindImage(*this, "Image-SuccessCondition");
    _imgFailure1 = FindImage(*this, "Image-Failure1");
    _imgFailure2 = FindImage(*this, "Image-Failure2");
    _textStats = FindWidget<engine::Text>(*this, "Text-Stats");
    _imgFailure1->Owner().SetActive(false);
    _imgFailure2->Owner().SetActive(false);
}

// The failure pictures are switched even without a level; the statistics, the tally entry and the
// sound need one, so a null level ends the method before them.
void FailurePanel::RefreshUI(Level* level, bool isFailure1) {
    if (_imgSuccessCondition && level) _imgSuccessCondition->sprite = level->LevelData.SpTaks_Transparent;
    if (_imgFailure1) _imgFailure1->Owner().SetActive(isFailure1);
    if (_imgFailure2) _imgFailure2->Owner().SetActive(!isFailure1);
    if (!level) return;
    SetText(*this, _textStats.Get(), LevelStats(*level));
    // There may be no tally, and then nothing is recorded; false marks the attempt as lost.
    if (RunTally* tally = SuccessPanel::RunTallyOfGame()) tally->Record(*level, false);
    PlaySound(GLOABAL_BUSINESS::MUSIC_FAILURE);
}

void FailurePanel::AddCallbackToBtn(const std::string& btnName) {
    ClickSound(btnName);
    UIPanel::AddCallbackToBtn(btnName);
    if (btnName == "Button-RestartGame") Flow().RestartGame();
}
