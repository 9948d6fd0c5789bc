/*
 * Hands the game's opening steps to the GameManager as its first act: add the level and input
 * managers, show the start screen, enter a chosen level if there is one, then start the music. The
 * managers are added first because entering a level fetches LevelMgr.
 */
#include "game/gameplay/game_start.h"

#include <exception>

#include "basic/audio/audio2d_manager.h"
#include "basic/core/game_manager.h"
#include "basic/ui/ui_manager.h"
#include "game/gameplay/global_business.h"
#include "game/gameplay/input_mgr.h"
#include "game/gameplay/level_mgr.h"
#include "game/screens/start_panel.h"

namespace {
// Zero or less means no level is entered directly. It is read when the act runs, so SetFirstLevel
// must come before that.
int s_firstLevel = 0;
}  // namespace

void GameStart::SetFirstLevel(int number) { s_firstLevel = number; }

void GameStart::Describe(engine::ClassBuilder<GameStart>& c) {
    c.Base<engine::Component>();
    c.ComponentFactory();
}

void GameStart::Start() {
    using QORVA::Basic::GameManager;
    GameManager::Instance().AddFirstAct(
        [] {
            GameManager& root = GameManager::Instance();
            root.AddManagerNoQORVA<LevelMgr>(true);
            root.AddManagerNoQORVA<InputMgr>(true);
            root.GetManager<QORVA::Basic::UIManager>().PushUIPanel<StartPanel>();
            if (s_firstLevel > 0) {
                // Caught here so that a level that cannot be entered does not stop the music below
                // from starting.
                try {
                    root.GetManager<LevelMgr>().EnterLevelByNumber(s_firstLevel);
                } catch (const std::exception&) {
                    // Reported by the flow manager, which shows the start screen again.
                }
            }
            root.GetManager<QORVA::Basic::Audio2DManager>().PlayBackground(GLOABAL_BUSINESS::MUSIC_BACKGROUND, 0.05f);
        },
        {1920.0f, 1080.0f}, "Assembly-Gameplay");
}
