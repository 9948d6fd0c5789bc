/*
 * Turns system events into calls on the game flow. InitData subscribes, and OnLifecycle then
 * chooses by the event and the panel on top. Both going to the background and the back button can
 * end in PauseLevelInPlay, which decides whether there is a level to pause.
 */
#include "game/gameplay/input_mgr.h"

#include "basic/core/game_manager.h"
#include "basic/ui/ui_manager.h"
#include "game/gameplay/level_mgr.h"
#include "game/screens/level_panel.h"
#include "game/screens/pause_panel.h"
#include "game/screens/start_panel.h"
#include "game/screens/taskpanel.h"

void InputMgr::Describe(engine::ClassBuilder<InputMgr>& c) {
    c.Base<QORVA::Basic::ManagerBase>();
    c.DefaultFactory<QORVA::Basic::ManagerBase>();
}

void InputMgr::InitData() {
    // The callback captures this, so the subscription must not outlive the manager; ClearData
    // drops it.
    _lifecycle = engine::Lifecycle::Subscribe([this](engine::LifecycleEvent event) { OnLifecycle(event); });
}

void InputMgr::ClearData() { _lifecycle.Reset(); }

bool InputMgr::PauseLevelInPlay() {
    auto& root = QORVA::Basic::GameManager::Instance();
    LevelMgr& flow = root.GetManager<LevelMgr>();
    // Without a level, with the flow already paused, or with another panel above the HUD, nothing
    // changes and the result is false.
    if (!flow.CurLevel() || flow.PauseInGame() ||
        !root.GetManager<QORVA::Basic::UIManager>().GetTopUIPanel<LevelPanel>())
        return false;
    flow.ShowPausePanel(true);
    return true;
}

void InputMgr::OnLifecycle(engine::LifecycleEvent event) {
    using engine::LifecycleEvent;
    auto& root = QORVA::Basic::GameManager::Instance();
    if (event == LifecycleEvent::Background) {
        PauseLevelInPlay();
        return;
    }
    if (event != LifecycleEvent::Back) return;
    auto& ui = root.GetManager<QORVA::Basic::UIManager>();
    LevelMgr& flow = root.GetManager<LevelMgr>();
    // A result screen matches none of the three tests and reaches the last branch, where
    // PauseLevelInPlay declines because the HUD is not on top.
    if (ui.GetTopUIPanel<PausePanel>()) flow.ShowPausePanel(false);
    else if (ui.GetTopUIPanel<Taskpanel>()) flow.ShowTaskPanel(false);
    else if (ui.GetTopUIPanel<StartPanel>()) root.ExitGame();
    else PauseLevelInPlay();
}
