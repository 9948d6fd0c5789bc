/*
 * Turns the start screen's two buttons into game-flow calls, and empties the run's tally each time
 * the screen is shown.
 */
#include "game/screens/start_panel.h"

#include "game/gameplay/global_business.h"
#include "game/screens/panel_support.h"
#include "game/screens/success_panel.h"

using QORVA::Basic::GameManager;
using QORVA::Basic::UIPanelLayerType;
using namespace screens;

void StartPanel::Describe(engine::ClassBuilder<StartPanel>& c) {
    QORVA::Basic::PanelFactory::Describe(c, UIPanelLayerType::BOTTOM, GLOABAL_BUSINESS::PANEL_START);
}

void StartPanel::Show() {
    UIPanel::Show();
    ShowInputHint(*this);
    // The tally lives in the success panel, so without that panel there is nothing to empty.
    if (RunTally* tally = SuccessPanel::RunTallyOfGame()) tally->Reset();
}

void StartPanel::AddCallbackToBtn(const std::string& btnName) {
    ClickSound(btnName);
    if (btnName == "Button-StartGame") Flow().EnterLevelByNumber(1);
    else if (btnName == "Button-ExitGame") GameManager::Instance().ExitGame();
}
