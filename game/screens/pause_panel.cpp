/*
 * Registers the pause overlay on the MID layer, refreshes its input hint and turns its buttons
 * into calls on the game flow.
 */
#include "game/screens/pause_panel.h"

#include "game/gameplay/global_business.h"
#include "game/screens/panel_support.h"

using QORVA::Basic::UIPanelLayerType;
using namespace screens;

void PausePanel::Describe(engine::ClassBuilder<PausePanel>& c) {
    QORVA::Basic::PanelFactory::Describe(c, UIPanelLayerType::MID, GLOABAL_BUSINESS::PANEL_PAUSE);
}

void PausePanel::Show() {
    UIPanel::Show();
    // Chosen again at each Show, since a key may have been pressed since the last one.
    ShowInputHint(*this);
}

void PausePanel::AddCallbackToBtn(const std::string& btnName) {
    ClickSound(btnName);
    if (btnName == "Button-BackToStart") Flow().BackToStart();
    else if (btnName == "Button-ContinueGame" || btnName == "Button-Pause") Flow().ShowPausePanel(false);
}
