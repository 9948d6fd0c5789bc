// The whole game on the advertising tests' resources: the game's first scene (its entry object and
// its advertising front) with the test level "Levels/Level_1" (mistake limit 3), the HUD's watch
// button and mistake text, and the player's way through the reward dialog.
#pragma once

#include <string>

#include "basic/core/game_manager.h"
#include "engine/ui/text.h"
#include "game/gameplay/girl.h"
#include "game/gameplay/level.h"
#include "game/gameplay/level_mgr.h"
#include "tests/game/ads/ads_fixture.h"

namespace ads_test {

class GameTest : public AdsTest {
protected:
    // Starts the game with advertisements served by the installed host when `served`.
    void StartGame(bool served) {
        engine::SceneFiles::Use(world, engine::SceneFiles::BuiltInDirectory());
        AdEmpty::SetCommandLine(served, true);
        ASSERT_TRUE(world.LoadScene(0));
        RunFrames(3);  // the entry object, the root's first frame, the start screen
        ASSERT_NE(AdEmpty::Instance(), nullptr);
    }

    LevelMgr& Levels() { return QORVA::Basic::GameManager::Instance().GetManager<LevelMgr>(); }
    Level& CurLevel() { return *Levels().CurLevel(); }

    // Enters level 1 and closes its task screen, as the player does.
    void PlayLevel1() {
        Levels().EnterLevelByNumber(1);
        Levels().ShowTaskPanel(false);
        RunFrames();
    }

    // Judges `count` girls of a type the level does not ask for.
    void MakeMistakes(int count) {
        Girl* wrong = nullptr;
        for (auto& g : CurLevel().Girls())
            if (g && g->GirlType != CurLevel().LevelData.SuccessCondition.NeedGirlType) wrong = g.Get();
        ASSERT_NE(wrong, nullptr) << "the test level has no girl of another type";
        for (int i = 0; i < count; ++i) CurLevel().CheckGirl(wrong);
    }

    std::string HudMistakeText() {
        engine::SceneObject* text = world.Find("Text-Mistake");
        return text ? text->GetComponent<engine::Text>()->text : "<no Text-Mistake>";
    }

    // The HUD's watch button; with served advertisements, Yes in the reward dialog and the
    // frame that brings the host's answer.
    void WatchAd(bool served) {
        engine::SceneObject* button = world.Find("Button-WatchAd");
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->GetComponent<engine::Button>()->Click());
        if (!served) return;
        ASSERT_TRUE(Dialog("RewardDialog")->ActiveSelf());
        Press("RewardDialog", "Button_Yes");
        RunFrames();
    }
};

}  // namespace ads_test
