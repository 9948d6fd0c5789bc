/*
 * Records a won level in the run's tally, then looks for a next level number to decide between
 * that level's figures and the whole run's. InitData has to run before RefreshUI, since it finds
 * the widgets and keeps the template's title, caption and sprite. Those kept values are put back
 * on every win that is not the last level's.
 */
#include "game/screens/success_panel.h"

#include "basic/resources/resource_system.h"
#include "basic/ui/ui_manager.h"
#include "engine/assets/sprite.h"
#include "game/gameplay/global_business.h"
#include "game/gameplay/level.h"
#include "game/screens/panel_support.h"

using QORVA::Basic::UIPanelLayerType;
using namespace screens;

namespace {
constexpr const char* kAllClearTitle = "全部通关！";
constexpr const char* kAllClearNext = "回到主页";
}  // namespace

void SuccessPanel::Describe(engine::ClassBuilder<SuccessPanel>& c) {
    QORVA::Basic::PanelFactory::Describe(c, UIPanelLayerType::BOTTOM, GLOABAL_BUSINESS::PANEL_SUCCESS);
}

RunTally* SuccessPanel::RunTallyOfGame() {
    auto& ui = QORVA::Basic::GameManager::Instance().GetManager<QORVA::Basic::UIManager>();
    // The cast gives null for a missing panel and for a panel of another type, so callers must
    // test the result.
    auto* panel = dynamic_cast<SuccessPanel*>(ui.FindPanel(GLOABAL_BUSINESS::PANEL_SUCCESS));
    return panel ? &panel->Tally() : nullptr;
}

void SuccessPanel::InitData() {
    UIPanel::InitData();
    _imgSuccess = FindImage(*this, "Image-SuccessCondition");
    _textTitle = FindWidget<engine::Text>(*this, "Image-Window/Text-Title");
    _textStats = FindWidget<engine::Text>(*this, "Text-Stats");
    _textNext = FindWidget<engine::Text>(*this, "Button-NextLevel/Text");
    _imgNext = FindImage(*this, "Button-NextLevel");
    // What the template says for a level's success; the all-clear screen says its own.
    _levelTitle = _textTitle->text;
    _levelNext = _textNext->text;
    _levelNextSprite = _imgNext->sprite;
}

void SuccessPanel::RefreshUI(Level* level) {
    if (!level) return;
    ShowSprite(_imgSuccess, level->LevelData.SpTaks_Transparent);
    // Recorded before the summary is built, so the totals include the level just won.
    _tally.Record(*level, true);
    // With levels 1 and 2 only, winning 2 looks for 3, finds none and gives the all-clear screen.
    const bool allClear = !Flow().ExistLevelNumber(level->LevelData.Number + 1);
    ShowAllClear(allClear);
    if (allClear) {
        SetText(*this, _textStats.Get(),
                "通过 " + std::to_string(_tally.LevelsCleared()) + " 关\n抓到 " + std::to_string(_tally.Catches()) +
                    " 个\n抓错 " + std::to_string(_tally.Mistakes()) + " 次\n用时 " + Duration(_tally.Seconds()));
        PlaySound(GLOABAL_BUSINESS::MUSIC_ALLCLEAR);
    } else {
        SetText(*this, _textStats.Get(), LevelStats(*level));
        PlaySound(GLOABAL_BUSINESS::MUSIC_SUCCESS);
    }
}

void SuccessPanel::ShowAllClear(bool allClear) {
    // Both cases write the texts, because a win in a new run after an all-clear must get the
    // template's words back.
    SetText(*this, _textTitle.Get(), allClear ? kAllClearTitle : _levelTitle);
    SetText(*this, _textNext.Get(), allClear ? kAllClearNext : _levelNext);
    if (!_imgNext) return;
    // If the home sprite does not load, the button keeps the picture it had.
    if (!allClear) _imgNext->sprite = _levelNextSprite;
    else if (auto home = QORVA::Basic::ResourceSystem::LoadAsset<engine::Sprite>(HOME_SPRITE)) _imgNext->sprite = home;
}

void SuccessPanel::AddCallbackToBtn(const std::string& btnName) {
    ClickSound(btnName);
    UIPanel::AddCallbackToBtn(btnName);
    // On the last level the game flow leads home from here.
    if (btnName == "Button-NextLevel") Flow().NextToLevel();
}
