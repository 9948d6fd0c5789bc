// InputMgr: the game's second manager. Its button commands do nothing: the player's buttons
// reach the game-flow manager through the HUD. It answers what the phone's system does to the
// game (engine Lifecycle notifications), from InitData to ClearData:
// - the back button closes the pause or task screen on top (as its own close button does),
//   pauses a level in play (the pause screen comes up), and on the start screen leaves the
//   game (GameManager::ExitGame); on a result screen it does nothing;
// - going to the background pauses a level in play, so the pause screen is up on return.
//   The sound pauses and resumes by itself (the audio output follows the same events).
#pragma once

#include "basic/core/manager_base.h"
#include "engine/input/lifecycle.h"
#include "engine/reflect/class_builder.h"

class InputMgr : public QORVA::Basic::ManagerBase {
public:
    void Btn_Left() {}
    void Btn_Right() {}
    void Btn_Capture() {}

    static void Describe(engine::ClassBuilder<InputMgr>& c);

protected:
    void InitData() override;
    void ClearData() override;

private:
    friend class engine::FactoryAccess;  // the default factory
    InputMgr() = default;
    void OnLifecycle(engine::LifecycleEvent event);
    // Pauses the running level when it is in play (its HUD on top, not paused); true if it did.
    bool PauseLevelInPlay();

    engine::LifecycleSubscription _lifecycle;
};
