#include "game/module.h"

#include "basic/module.h"
#include "game/gameplay/game_start.h"
#include "game/gameplay/input_mgr.h"

const engine::Module& RegisterGameplayModule() {
    static const engine::Module& module = []() -> const engine::Module& {
        QORVA::Basic::RegisterModule();
        engine::Module& m = engine::Module::Define("Assembly-Gameplay");
        m.Add<GameStart>("GameStart");
        m.Add<InputMgr>("InputMgr");
        return m;
    }();
    return module;
}
