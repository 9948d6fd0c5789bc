#include "game/gameplay/game_start.h"

#include "basic/core/game_manager.h"
#include "game/gameplay/input_mgr.h"
#include "game/module.h"

void GameStart::Describe(engine::ClassBuilder<GameStart>& c) {
    c.Base<engine::Component>();
    c.Factory<engine::Component>([] { return std::unique_ptr<GameStart>(new GameStart()); });
}

void GameStart::Start() {
    auto& root = QORVA::Basic::GameManager::Instance();
    root.AddFirstAct(
        [] {
            auto& gm = QORVA::Basic::GameManager::Instance();
            gm.AddManagerNoQORVA<InputMgr>(true);
        },
        {1920.0f, 1080.0f}, "Assembly-Gameplay");
}
