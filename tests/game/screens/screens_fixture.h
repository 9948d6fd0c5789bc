// The whole game with its shipped screens on the advertising tests' level 1 (three cabinets, two
// girls of type ONE needed, mistake limit 3), stepped 0.1 s a frame, with readers for what a
// screen shows.
#pragma once

#include <string>

#include "basic/core/game_manager.h"
#include "basic/core/message_manager.h"
#include "basic/ui/ui_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/gameplay/box.h"
#include "game/gameplay/girl.h"
#include "game/gameplay/global_business.h"
#include "tests/game/ads/game_fixture.h"

namespace screens_test {

using QORVA::Basic::GameManager;

class ScreensTest : public ads_test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        StartGame(false);
        PlayLevel1();
    }

    // An object of a registered screen by its child path (inactive ones too).
    engine::SceneObject& Object(const char* panel, const std::string& path) {
        auto* ui = GameManager::Instance().GetManager<QORVA::Basic::UIManager>().FindPanel(panel);
        engine::Transform* t = ui ? ui->_rectTran->GetTransform().Find(path) : nullptr;
        if (!t) throw std::runtime_error(std::string(panel) + " has no " + path);
        return t->Owner();
    }
    engine::SceneObject& Hud(const std::string& path) { return Object(GLOABAL_BUSINESS::PANEL_LEVEL, path); }
    std::string TextOf(const char* panel, const std::string& path) {
        return Object(panel, path).GetComponent<engine::Text>()->text;
    }

    QORVA::Basic::MessageManager& Bus() { return GameManager::Instance().GetManager<QORVA::Basic::MessageManager>(); }

    // A girl of the wanted type (or of another one).
    Girl* GirlOf(bool wanted) {
        for (auto& g : CurLevel().Girls())
            if (g && (g->GirlType == CurLevel().LevelData.SuccessCondition.NeedGirlType) == wanted) return g.Get();
        throw std::runtime_error("the test level has no such girl");
    }
    Box& CurrentBox() { return *CurLevel().Boxes()[size_t(CurLevel().IndexOfBoxCur())].Get(); }
};

}  // namespace screens_test
