/*
 * Builds the gameplay module on the first call and hands out the same reference on later ones. The
 * framework module is registered first, then the gameplay module is defined and its classes are
 * added.
 */
#include "game/module.h"

#include "basic/module.h"
#include "game/ads/ad_empty.h"
#include "game/gameplay/box.h"
#include "game/gameplay/game_start.h"
#include "game/gameplay/girl.h"
#include "game/gameplay/input_mgr.h"
#include "game/gameplay/level.h"
#include "game/gameplay/level_mgr.h"
#include "game/gameplay/small_components.h"
#include "game/screens/failure_panel.h"
#include "game/screens/level_panel.h"
#include "game/screens/pause_panel.h"
#include "game/screens/reward.h"
#include "game/screens/start_panel.h"
#include "game/screens/success_panel.h"
#include "game/screens/taskpanel.h"

const engine::Module& RegisterGameplayModule() {
    // A function-local static runs its initializer once, so repeated calls neither define the
    // module again nor add its classes twice.
    static const engine::Module& module = []() -> const engine::Module& {
        QORVA::Basic::RegisterModule();
        engine::Module& m = engine::Module::Define("Assembly-Gameplay");
        // The string is given separately from the C++ type, so renaming a type alone leaves its
        // registered name as it was.
        m.Add<AdEmpty>("AdEmpty");
        m.Add<Box>("Box");
        m.Add<FailurePanel>("FailurePanel");
        m.Add<GameOver>("GameOver");
        m.Add<GameStart>("GameStart");
        m.Add<Girl>("Girl");
        m.Add<InputMgr>("InputMgr");
        m.Add<Level>("Level");
        m.Add<LevelMgr>("LevelMgr");
        m.Add<LevelPanel>("LevelPanel");
        m.Add<OpenBox>("OpenBox");
        m.Add<PausePanel>("PausePanel");
        m.Add<Reward>("Reward");
        m.Add<StartPanel>("StartPanel");
        m.Add<SuccessPanel>("SuccessPanel");
        m.Add<Taskpanel>("Taskpanel");
        m.Add<Test>("Test");
        m.Add<plat>("plat");
        return m;
    }();
    return module;
}
