#include "game/screens/level_panel.h"

#include <cmath>

#include "basic/core/game_manager.h"
#include "basic/core/message_manager.h"
#include "basic/resources/helper.h"
#include "game/gameplay/global_business.h"
#include "game/gameplay/level.h"
#include "game/gameplay/level_mgr.h"

using QORVA::Basic::GameManager;
using QORVA::Basic::Helper;

void LevelPanel::Describe(engine::ClassBuilder<LevelPanel>& c) {
    c.Base<QORVA::Basic::UIPanel>();
    c.Annotate<QORVA::Basic::BindUIPanelAttribute>(QORVA::Basic::UIPanelLayerType::BOTTOM,
                                                   GLOABAL_BUSINESS::PANEL_LEVEL);
    c.Factory<QORVA::Basic::UIPanel, std::string, QORVA::Basic::UIPanelLayerType, engine::RectTransform*>(
        [](std::string path, QORVA::Basic::UIPanelLayerType type, engine::RectTransform* rect) {
            return Completed(std::unique_ptr<LevelPanel>(new LevelPanel(std::move(path), type, rect)));
        });
}

LevelPanel::~LevelPanel() { StopTyping(); }

void LevelPanel::InitData() {
    engine::Transform* root = &_rectTran->GetTransform();
    _sliderTimeLimit = Helper::FindChild<engine::Slider>(root, "Slider-TimeLimit");
    _sliderTaskCompleted = Helper::FindChild<engine::Slider>(root, "Slider-TaskCompleted");
    _textMistake = Helper::FindChild<engine::Text>(root, "Image-Mistake/Text-Mistake");
    _imageDay = Helper::FindChild<engine::Image>(root, "Image-DayFrame/Image-Day");
    _textDialog = Helper::FindChild<engine::Text>(root, "Window-Dialog/Text-Dialog");
    _textTimeLimt = Helper::FindChild<engine::Text>(root, "Slider-TimeLimit/Text-TimeLimit");
    _sb.reserve(30);

    auto& bus = GameManager::Instance().GetManager<QORVA::Basic::MessageManager>();
    correctMsg = std::make_unique<QORVA::Basic::MsgAct2<int, int>>(GLOABAL_BUSINESS::MESSAGE_CORRECTCOUNT,
                                                                   [this](int c, int l) { RefreshCorrectUI(c, l); });
    bus.AddMsg(correctMsg.get());
    mistakeMsg = std::make_unique<QORVA::Basic::MsgAct2<int, int>>(GLOABAL_BUSINESS::MESSAGE_MISTAKECOUNT,
                                                                   [this](int m, int l) { RefreshMistakeUI(m, l); });
    bus.AddMsg(mistakeMsg.get());
    timeMsg = std::make_unique<QORVA::Basic::MsgAct2<float, float>>(GLOABAL_BUSINESS::MESSAGE_LEVELTIMEPASE,
                                                                    [this](float t, float l) { RefreshTimeUI(t, l); });
    bus.AddMsg(timeMsg.get());
    dialogMsg = std::make_unique<QORVA::Basic::MsgAct1<std::string>>(
        GLOABAL_BUSINESS::MESSAGE_DIALOG, [this](std::string line) { RefreshDialogUI(line); });
    bus.AddMsg(dialogMsg.get());
}

void LevelPanel::ClearData() {
    StopTyping();
    // The subscriptions take themselves off the bus as they go.
    correctMsg.reset();
    mistakeMsg.reset();
    timeMsg.reset();
    dialogMsg.reset();
}

void LevelPanel::AddCallbackToBtn(const std::string& btnName) {
    LevelMgr& flow = GameManager::Instance().GetManager<LevelMgr>();
    if (btnName == "Button-Pause") flow.ShowPausePanel(true);
    else if (btnName == "Button-Task") flow.ShowTaskPanel(true);
    else if (btnName == "Button-Left") flow.Btn_Left();
    else if (btnName == "Button-Right") flow.Btn_Right();
    else if (btnName == "Button-Capture") flow.Btn_Capture();
}

void LevelPanel::RefreshCorrectUI(int correct, int limit) {
    if (_sliderTaskCompleted) _sliderTaskCompleted->value = float(correct) / float(limit);
}

void LevelPanel::RefreshMistakeUI(int mistake, int limit) {
    if (_textMistake) _textMistake->text = std::to_string(mistake) + "/" + std::to_string(limit);
}

void LevelPanel::RefreshTimeUI(float time, float limit) {
    if (_sliderTimeLimit) _sliderTimeLimit->value = 1.0f - time / limit;
    if (!_textTimeLimt) return;
    float left = std::trunc(limit - time);
    // Written into the text's own storage: this runs every frame of play.
    _textTimeLimt->text.clear();
    _textTimeLimt->text += std::to_string(std::isfinite(left) ? static_cast<long long>(left) : 0LL);
    _textTimeLimt->text += 's';
}

void LevelPanel::RefreshUI(Level* level) {
    if (!level) return;
    const SuccessCondition& goal = level->LevelData.SuccessCondition;
    if (_imageDay) _imageDay->sprite = level->LevelData.SpDay;
    RefreshTimeUI(level->TimeCur(), goal.TimeLimit);
    if (_sliderTaskCompleted) _sliderTaskCompleted->value = float(level->CorrectCur()) / float(goal.NeedGirlCount);
    RefreshMistakeUI(level->MistakeCur(), goal.MistakeLimit);
}

void LevelPanel::StopTyping() {
    if (GameManager* host = m_taskHost.Get(); host && _coroutineDialog) host->StopTask(_coroutineDialog);
}

void LevelPanel::RefreshDialogUI(const std::string& dialog) {
    StopTyping();
    GameManager& root = GameManager::Instance();
    m_taskHost = &root;
    _coroutineDialog = root.StartTask(ShowDialog(dialog));
}

engine::Task LevelPanel::ShowDialog(std::string dialog) {
    _sb.clear();
    if (_textDialog) _textDialog->text.clear();
    // One character (code point) at a time; a Chinese character is one step, not three bytes.
    size_t i = 0;
    while (i < dialog.size()) {
        size_t len = 1;
        unsigned char lead = static_cast<unsigned char>(dialog[i]);
        if (lead >= 0xF0) len = 4;
        else if (lead >= 0xE0) len = 3;
        else if (lead >= 0xC0) len = 2;
        len = std::min(len, dialog.size() - i);
        _sb.append(dialog, i, len);
        if (_textDialog) _textDialog->text = _sb;
        co_await engine::WaitSeconds(_waitDialog);
        i += len;
    }
}
