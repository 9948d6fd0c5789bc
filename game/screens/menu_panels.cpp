// The start, pause, task and result screens: thin panels that name their buttons and forward
// them to the game flow, and copy a picture of the level's data into an image.
#include "basic/core/game_manager.h"
#include "basic/resources/helper.h"
#include "game/gameplay/global_business.h"
#include "game/gameplay/level.h"
#include "game/gameplay/level_mgr.h"
#include "game/screens/failure_panel.h"
#include "game/screens/pause_panel.h"
#include "game/screens/start_panel.h"
#include "game/screens/success_panel.h"
#include "game/screens/taskpanel.h"

using QORVA::Basic::GameManager;
using QORVA::Basic::Helper;
using QORVA::Basic::UIPanelLayerType;

namespace {

// Looks LevelMgr up through GameManager on every call, so the panels below hold no pointer to it.
LevelMgr& Flow() { return GameManager::Instance().GetManager<LevelMgr>(); }

// `make` is the class's own (private) factory, handed over by its Describe.
template <class Panel, class Make>
void DescribePanel(engine::ClassBuilder<Panel>& c, UIPanelLayerType layer, const char* path, Make make) {
    // The `template` keyword is needed because the type of c depends on Panel; without it the `<`
    // would be read as less-than.
    c.template Base<QORVA::Basic::UIPanel>();
    c.template Annotate<QORVA::Basic::BindUIPanelAttribute>(layer, path);
    // The types after UIPanel have to fit the parameters of every `Make` passed in, since this one
    // list serves all the panels described here.
    c.template Factory<QORVA::Basic::UIPanel, std::string, UIPanelLayerType, engine::RectTransform*>(make);
}

// Searches from the panel's root transform, so _rectTran must already be set when an InitData
// calls this.
engine::Image* FindImage(const QORVA::Basic::UIPanel& panel, const std::string& path) {
    return Helper::FindChild<engine::Image>(&panel._rectTran->GetTransform(), path);
}

// An unset image is skipped, and a sprite that is already showing is not assigned again.
void ShowSprite(engine::Ref<engine::Image>& image, const std::shared_ptr<engine::Sprite>& sprite) {
    if (image && image->sprite != sprite) image->sprite = sprite;
}

}  // namespace

// --- StartPanel

void StartPanel::Describe(engine::ClassBuilder<StartPanel>& c) { DescribePanel(c, UIPanelLayerType::BOTTOM, GLOABAL_BUSINESS::PANEL_START, &Make); }

// Buttons are told apart by object name, so renaming one in the prefab disconnects it here; an
// unknown name does nothing.
void StartPanel::AddCallbackToBtn(const std::string& btnName) {
    if (btnName == "Button-StartGame") Flow().EnterLevelByNumber(1);
    else if (btnName == "Button-ExitGame") GameManager::Instance().ExitGame();
}

// --- PausePanel

void PausePanel::Describe(engine::ClassBuilder<PausePanel>& c) { DescribePanel(c, UIPanelLayerType::MID, GLOABAL_BUSINESS::PANEL_PAUSE, &Make); }

void PausePanel::AddCallbackToBtn(const std::string& btnName) {
    if (btnName == "Button-BackToStart") Flow().BackToStart();
    else if (btnName == "Button-ContinueGame") Flow().ShowPausePanel(false);
}

// --- Taskpanel

void Taskpanel::Describe(engine::ClassBuilder<Taskpanel>& c) { DescribePanel(c, UIPanelLayerType::MID, GLOABAL_BUSINESS::PANEL_TASK, &Make); }

void Taskpanel::InitData() {
    UIPanel::InitData();
    // The picture is the image of the closing button itself: the same name is matched in
    // AddCallbackToBtn, so both strings must change together.
    _imgSuccess = FindImage(*this, "Button-SuccessCondition");
}

// With a null level the picture from the last refresh stays.
void Taskpanel::RefreshUI(Level* level) {
    if (level) ShowSprite(_imgSuccess, level->LevelData.SpTask);
}

void Taskpanel::AddCallbackToBtn(const std::string& btnName) {
    UIPanel::AddCallbackToBtn(btnName);
    if (btnName == "Button-SuccessCondition") Flow().ShowTaskPanel(false);
}

// --- SuccessPanel

void SuccessPanel::Describe(engine::ClassBuilder<SuccessPanel>& c) {
    DescribePanel(c, UIPanelLayerType::BOTTOM, GLOABAL_BUSINESS::PANEL_SUCCESS, &Make);
}

void SuccessPanel::InitData() {
    UIPanel::InitData();
    _imgSuccess = FindImage(*this, "Image-SuccessCondition");
}

void SuccessPanel::RefreshUI(Level* level) {
    // Takes SpTaks_Transparent, whereas the task panel shows SpTask; the two pictures are separate
    // fields of the level's data.
    if (level) ShowSprite(_imgSuccess, level->LevelData.SpTaks_Transparent);
}

void SuccessPanel::AddCallbackToBtn(const std::string& btnName) {
    UIPanel::AddCallbackToBtn(btnName);
    if (btnName == "Button-NextLevel") Flow().NextToLevel();
}

// --- FailurePanel

void FailurePanel::Describe(engine::ClassBuilder<FailurePanel>& c) {
    DescribePanel(c, UIPanelLayerType::BOTTOM, GLOABAL_BUSINESS::PANEL_FAILURE, &Make);
}

void FailurePanel::InitData() {
    UIPanel::InitData();
    _imgSuccessCondition = FindImage(*this, "Image-SuccessCondition");
    _imgFailure1 = FindImage(*this, "Image-Failure1");
    _imgFailure2 = FindImage(*this, "Image-Failure2");
    // Both failure pictures start hidden, so neither shows before RefreshUI has chosen one.
    _imgFailure1->Owner().SetActive(false);
    _imgFailure2->Owner().SetActive(false);
}

// The flag picks exactly one of the two failure pictures: true shows _imgFailure1 and hides
// _imgFailure2, false does the reverse. The choice is applied even when level is null; only the
// condition picture depends on the level.
void FailurePanel::RefreshUI(Level* level, bool isFailure1) {
    if (_imgSuccessCondition && level) _imgSuccessCondition->sprite = level->LevelData.SpTaks_Transparent;
    if (_imgFailure1) _imgFailure1->Owner().SetActive(isFailure1);
    if (_imgFailure2) _imgFailure2->Owner().SetActive(!isFailure1);
}

void FailurePanel::AddCallbackToBtn(const std::string& btnName) {
    UIPanel::AddCallbackToBtn(btnName);
    if (btnName == "Button-RestartGame") Flow().RestartGame();
}
