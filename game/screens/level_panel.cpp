/*
 * Drives the HUD from messages: InitData finds the widgets and subscribes to the bus, and the
 * handlers then redraw counts, clock, dialog and judgement marks as messages arrive. RefreshUI
 * ties the panel to a level; until then the cabinet strip and the capture button have nothing to
 * follow. The time message also refreshes the cabinet look and the ticking, so these keep pace
 * with it. Typing and flourishes run as tasks on the GameManager, not on the panel, and therefore
 * have to be stopped when the panel is cleared or destroyed.
 */
#include "game/screens/level_panel.h"

#include <algorithm>
#include <cmath>

#include "basic/core/game_manager.h"
#include "basic/core/message_manager.h"
#include "basic/resources/helper.h"
#include "basic/ui/panel_factory.h"
#include "engine/platform/screen.h"
#include "engine/scene/world.h"
#include "engine/trace/trace.h"
#include "game/gameplay/box.h"
#include "game/gameplay/global_business.h"
#include "game/gameplay/level.h"
#include "game/gameplay/level_mgr.h"
#include "game/screens/panel_support.h"

using QORVA::Basic::GameManager;
using QORVA::Basic::Helper;

namespace {

constexpr engine::Color kUrgent{1.0f, 0.32f, 0.28f, 1.0f};
constexpr engine::Color kDotLit{1.0f, 0.48f, 0.42f, 1.0f};
constexpr engine::Color kDotUnlit{1.0f, 1.0f, 1.0f, 0.55f};
constexpr float kDotSpacing = 52.0f;
// The last stretch of a level, in seconds left, during which the clock turns to kUrgent and ticks.
constexpr float kUrgentSeconds = 10.0f;
// The tick rises from the cabinet's top; the cross shakes where it appears.
const screens::FlourishPath kRightPath{.from = {0.0f, 0.0f}, .to = {0.0f, 120.0f}, .seconds = 0.9f};
const screens::FlourishPath kWrongPath{.from = {0.0f, 0.0f}, .to = {0.0f, 30.0f}, .seconds = 0.8f, .shake = 26.0f};

}  // namespace

void LevelPanel::Describe(engine::ClassBuilder<LevelPanel>& c) {
    QORVA::Basic::PanelFactory::Describe(c, QORVA::Basic::UIPanelLayerType::BOTTOM, GLOABAL_BUSINESS::PANEL_LEVEL);
}

// The typing task reads this panel's members but runs on the GameManager, so it must not outlive
// the panel.
LevelPanel::~LevelPanel() { StopTyping(); }

// The widgets are looked up before the subscriptions are made, so a handler finds them in place.
// The dialog window, capture image, time text and time slider must exist in the panel, because
// they are used right here.
void LevelPanel::InitData() {
    engine::Transform* root = &_rectTran->GetTransform();
    _sliderTimeLimit = Helper::FindChild<engine::Slider>(root, "Slider-TimeLimit");
    _sliderTaskCompleted = Helper::FindChild<engine::Slider>(root, "Slider-TaskCompleted");
    _textMistake = Helper::FindChild<engine::Text>(root, "Image-Mistake/Text-Mistake");
    _imageDay = Helper::FindChild<engine::Image>(root, "Image-DayFrame/Image-Day");
    _textDialog = Helper::FindChild<engine::Text>(root, "Window-Dialog/Text-Dialog");
    _textTimeLimt = Helper::FindChild<engine::Text>(root, "Slider-TimeLimit/Text-TimeLimit");
    _textTaskCompleted = Helper::FindChild<engine::Text>(root, "Slider-TaskCompleted/Text-TaskCompleted");
    _windowDialog = &Helper::FindChild<engine::Image>(root, "Window-Dialog")->Owner();
    _buttonCapture = Helper::FindChild<engine::Button>(root, "Button-Capture");
    _imageCapture = Helper::FindChild<engine::Image>(root, "Button-Capture");
    // The authored colour is kept because dimming overwrites it; RefreshCabinetUI puts it back
    // when a cabinet can be opened. The clock's two colours are kept below for SetUrgent in the
    // same way.
    _captureColor = _imageCapture->color;
    _stripCabinets = Helper::FindChild<engine::RectTransform>(root, "Strip-Cabinets");
    // The strip starts with the one authored dot; BuildStrip adds to this list as levels need
    // more.
    _stripDots = {Helper::FindChild<engine::Image>(root, "Strip-Cabinets/Dot1")};
    _rightFlourish.Bind(Helper::FindChild<engine::RectTransform>(root, "Judgement-Right"));
    _wrongFlourish.Bind(Helper::FindChild<engine::RectTransform>(root, "Judgement-Wrong"));
    _windowDialog->SetActive(false);
    _timeTextColor = _textTimeLimt->color;
    _timeFillColor = _sliderTimeLimit->fillColor;
    _sb.reserve(30);

    auto& bus = GameManager::Instance().GetManager<QORVA::Basic::MessageManager>();
    correctMsg = std::make_unique<QORVA::Basic::MsgAct2<int, int>>(GLOABAL_BUSINESS::MESSAGE_CORRECTCOUNT,
                                                                   [this](int c, int l) { RefreshCorrectUI(c, l); });
    bus.AddMsg(correctMsg.get());
    mistakeMsg = std::make_unique<QORVA::Basic::MsgAct2<int, int>>(GLOABAL_BUSINESS::MESSAGE_MISTAKECOUNT,
                                                                   [this](int m, int l) { RefreshMistakeUI(m, l); });
    bus.AddMsg(mistakeMsg.get());
    // The order inside this handler matters: RefreshTimeUI sets _urgent, and TickClock reads it to
    // decide whether to sound.
    timeMsg = std::make_unique<QORVA::Basic::MsgAct2<float, float>>(GLOABAL_BUSINESS::MESSAGE_LEVELTIMEPASE,
                                                                    [this](float t, float l) {
                                                                        RefreshTimeUI(t, l);
                                                                        TickClock(t, l);
                                                                    });
    bus.AddMsg(timeMsg.get());
    dialogMsg = std::make_unique<QORVA::Basic::MsgAct1<std::string_view>>(
        GLOABAL_BUSINESS::MESSAGE_DIALOG, [this](std::string_view line) { RefreshDialogUI(line); });
    bus.AddMsg(dialogMsg.get());
    judgedMsg = std::make_unique<QORVA::Basic::MsgAct2<bool, float>>(
        GLOABAL_BUSINESS::MESSAGE_GIRLJUDGED, [this](bool correct, float x) { RefreshJudgedUI(correct, x); });
    bus.AddMsg(judgedMsg.get());
}

// Tasks are stopped before the subscriptions go. The handlers capture this panel, so they must not
// stay on the bus after it.
void LevelPanel::ClearData() {
    StopTyping();
    _rightFlourish.Stop();
    _wrongFlourish.Stop();
    // The subscriptions take themselves off the bus as they go.
    correctMsg.reset();
    mistakeMsg.reset();
    timeMsg.reset();
    dialogMsg.reset();
    judgedMsg.reset();
}

void LevelPanel::AddCallbackToBtn(const std::string& btnName) {
    screens::ClickSound(btnName);
    // Left, Right and Capture are passed on whatever the state; LevelMgr drops them while the game
    // is paused or no level is current.
    LevelMgr& flow = GameManager::Instance().GetManager<LevelMgr>();
    if (btnName == "Button-Pause") flow.ShowPausePanel(true);
    else if (btnName == "Button-Task") flow.ShowTaskPanel(true);
    else if (btnName == "Button-Left") flow.Btn_Left();
    else if (btnName == "Button-Right") flow.Btn_Right();
    else if (btnName == "Button-Capture") flow.Btn_Capture();
}

void LevelPanel::RefreshCorrectUI(int correct, int limit) {
    // Both counts are converted to float first, since 3 / 10 in integers would leave the slider at
    // 0 instead of 0.3. The limit must not be 0.
    if (_sliderTaskCompleted) _sliderTaskCompleted->value = float(correct) / float(limit);
    screens::SetText(*this, _textTaskCompleted.Get(), std::to_string(correct) + "/" + std::to_string(limit));
}

void LevelPanel::RefreshMistakeUI(int mistake, int limit) {
    if (_textMistake) _textMistake->text = std::to_string(mistake) + "/" + std::to_string(limit);
}

// With a limit of 60 and a time of 52.5, 7.5 seconds are left: the slider stands at 0.125, the
// text reads "7s" and the clock is urgent.
void LevelPanel::RefreshTimeUI(float time, float limit) {
    if (_sliderTimeLimit) _sliderTimeLimit->value = 1.0f - time / limit;
    float left = limit - time;
    // Exactly 0 seconds left is no longer urgent, so the warning colour and the ticking end with
    // the time.
    SetUrgent(std::isfinite(left) && left > 0.0f && left <= kUrgentSeconds);
    RefreshCabinetUI();
    if (!_textTimeLimt) return;
    float whole = std::trunc(left);
    // Written into the text's own storage: this runs every frame of play.
    _textTimeLimt->text.clear();
    // A value that is not finite shows as 0, because converting it to an integer would be
    // undefined behaviour.
    _textTimeLimt->text += std::to_string(std::isfinite(whole) ? static_cast<long long>(whole) : 0LL);
    _textTimeLimt->text += 's';
}

void LevelPanel::TickClock(float time, float limit) {
    // Once a second while urgent: as the whole seconds left (rounded up) change, 10 down to 1.
    if (!_urgent) {
        // No real second is -1 while urgent, so the next urgent stretch begins with a tick.
        _lastTickSecond = -1;
        return;
    }
    // Rounded up, unlike the text: 9.3 and 9.1 seconds left both give 10 and tick once, and 8.98
    // gives 9 and ticks again.
    long long second = static_cast<long long>(std::ceil(limit - time));
    if (second == _lastTickSecond) return;
    _lastTickSecond = second;
    screens::PlaySound(GLOABAL_BUSINESS::MUSIC_TICK);
}

// Called on every time refresh, so it returns early unless the state flips; colours and the trace
// entry are written only on a change.
void LevelPanel::SetUrgent(bool urgent) {
    if (urgent == _urgent) return;
    _urgent = urgent;
    if (_textTimeLimt) _textTimeLimt->color = urgent ? kUrgent : _timeTextColor;
    if (_sliderTimeLimit) _sliderTimeLimit->fillColor = urgent ? kUrgent : _timeFillColor;
    if (engine::Trace::Enabled()) engine::Trace::Write("ui", {{"panel", _uiPrefabPath}, {"urgent", urgent}});
}

// Resets the whole HUD to the level's present values, since messages sent before this call may
// have belonged to another level. A null level leaves the panel as it is.
void LevelPanel::RefreshUI(Level* level) {
    if (!level) return;
    // Stored before RefreshTimeUI, which calls RefreshCabinetUI, and that reads _level.
    _level = level;
    const SuccessCondition& goal = level->LevelData.SuccessCondition;
    if (_imageDay) _imageDay->sprite = level->LevelData.SpDay;
    RefreshTimeUI(level->TimeCur(), goal.TimeLimit);
    // Forgets the second ticked last, so a new level's first urgent second sounds even if its
    // number is the same.
    _lastTickSecond = -1;
    RefreshCorrectUI(level->CorrectCur(), goal.NeedGirlCount);
    RefreshMistakeUI(level->MistakeCur(), goal.MistakeLimit);
    // A new level starts with an empty bubble and no answer of the last one still showing.
    StopTyping();
    _sb.clear();
    if (_textDialog) _textDialog->text.clear();
    // Room for the level's longest line, so typing one in play allocates nothing.
    size_t longest = 0;
    for (const std::string& line : level->LevelData.DialogData._dialogMsgs) longest = std::max(longest, line.size());
    // Growing _line is fine here because the typing task, which holds a reference to it, was
    // stopped above.
    _line.reserve(longest);
    _sb.reserve(longest);
    if (_textDialog) {
        _textDialog->text.reserve(longest);
        // Its glyphs are made as the first line shows, so a line met later makes none.
        for (const std::string& line : level->LevelData.DialogData._dialogMsgs) _textDialog->Prepare(line);
    }
    screens::SetShown(*this, _windowDialog.Get(), false);
    _rightFlourish.Stop();
    _wrongFlourish.Stop();
    // BuildStrip resets _litDot, so the refresh after it repaints the dots; the refresh made
    // earlier through RefreshTimeUI came before the new dots existed.
    BuildStrip(level->Boxes().size());
    RefreshCabinetUI();
}

// Dots are added but never removed: a level with fewer cabinets hides the surplus, and a later one
// shows them again. The row is centred on the strip, so three cabinets give a middle of 1 and
// positions -52, 0 and 52.
void LevelPanel::BuildStrip(size_t cabinets) {
    engine::Image* first = _stripDots.empty() ? nullptr : _stripDots.front().Get();
    if (!first || !_stripCabinets) return;
    // Dot1 is the authored dot; the others are made like it when a level has more cabinets.
    auto& firstRect = *first->Owner().GetComponent<engine::RectTransform>();
    while (_stripDots.size() < cabinets) {
        // The list size plus one continues the numbering, so the first dot added to Dot1 is
        // "Dot2".
        engine::SceneObject& dot = engine::World::Current().CreateObject("Dot" + std::to_string(_stripDots.size() + 1),
                                                                         &_stripCabinets->GetTransform());
        dot.layer = first->Owner().layer;
        auto& rect = dot.AddComponent<engine::RectTransform>();
        rect.sizeDelta = firstRect.sizeDelta;
        auto& image = dot.AddComponent<engine::Image>();
        image.sprite = first->sprite;
        image.raycastTarget = false;
        _stripDots.emplace_back(&image);
    }
    const float middle = (float(cabinets) - 1.0f) / 2.0f;
    for (size_t i = 0; i < _stripDots.size(); ++i) {
        engine::Image* image = _stripDots[i].Get();
        if (!image) continue;
        image->Owner().SetActive(i < cabinets);
        if (auto* rect = image->Owner().GetComponent<engine::RectTransform>())
            rect->anchoredPosition = {(float(i) - middle) * kDotSpacing, 0.0f};
    }
    // Marks the lit dot as unknown, so the next RefreshCabinetUI colours the strip even if the
    // cabinet index has not changed.
    _litDot = -1;
}

// Runs with every time refresh, so _litDot and _captureDimmed remember what is shown and the
// widgets are written only when that differs.
void LevelPanel::RefreshCabinetUI() {
    Level* level = _level.Get();
    if (!level) return;
    const int index = level->IndexOfBoxCur();
    if (index != _litDot) {
        _litDot = index;
        for (size_t i = 0; i < _stripDots.size(); ++i)
            if (engine::Image* dot = _stripDots[i].Get()) dot->color = int(i) == index ? kDotLit : kDotUnlit;
    }
    const auto& boxes = level->Boxes();
    // An index outside the list or a cabinet that is gone gives a null box, which counts as not
    // openable and dims the button.
    const Box* box = index >= 0 && size_t(index) < boxes.size() ? boxes[size_t(index)].Get() : nullptr;
    bool canOpen = box && box->CanOpon() && level->GetLevelState() == ::LevelState::ACTING;
    // Only the look changes: the button still takes presses, and the level still decides, so a
    // press in the frame the cabinet closes is not lost to a state one frame old.
    engine::Image* look = _imageCapture.Get();
    // The two flags being equal means the look is out of date: dimmed although the cabinet can be
    // opened, or bright although it cannot.
    if (look && _captureDimmed == canOpen) {
        _captureDimmed = !canOpen;
        look->color = canOpen ? _captureColor : _buttonCapture->disabledColor;
        if (engine::Trace::Enabled())
            engine::Trace::Write("ui", {{"panel", _uiPrefabPath}, {"object", "Button-Capture"}, {"dimmed", !canOpen}});
    }
}

// Turns a world x into anchor fractions of the HUD, going from world to screen to the HUD's
// rectangle. The vertical fraction is flipped: with a HUD at 0,0 measuring 1000 by 1000, a screen
// point of 250,300 gives 0.25 and 0.7, while an x of 980 is held at 0.9. If a needed piece is
// missing, a fixed spot near the middle is used.
engine::Vec2 LevelPanel::CabinetAnchor(float x) const {
    const engine::Vec2 fallback{0.5f, 0.55f};
    Level* level = _level.Get();
    engine::Camera* camera = level ? level->_camera.Get() : nullptr;
    if (!camera || !_rectTran) return fallback;
    const auto& boxes = level->Boxes();
    // Only the height is taken from this box, so the first one serves for every x.
    const Box* box = boxes.empty() ? nullptr : boxes.front().Get();
    if (!box) return fallback;
    // Just above a cabinet's top at x (the cabinets stand on one floor; a centre is about 2 units
    // under the top).
    engine::Vec3 top{x, box->GetTransform().Position().y + 1.6f, 0.0f};
    engine::Vec2 at = camera->WorldToScreenPoint(top, engine::Screen::Width(), engine::Screen::Height());
    engine::Rect hud = _rectTran->ScreenRect();
    // Without an area there is nothing to divide by.
    if (hud.width <= 0.0f || hud.height <= 0.0f) return fallback;
    // Kept on the screen while the camera is still gliding toward the cabinet.
    return {std::clamp((at.x - hud.x) / hud.width, 0.1f, 0.9f),
            std::clamp(1.0f - (at.y - hud.y) / hud.height, 0.1f, 0.9f)};
}

// The opposite mark is stopped first, so a quick second judgement never shows tick and cross
// together.
void LevelPanel::RefreshJudgedUI(bool correct, float x) {
    engine::Vec2 anchor = CabinetAnchor(x);
    if (correct) {
        _wrongFlourish.Stop();
        _rightFlourish.Play(kRightPath, anchor);
        screens::PlaySound(GLOABAL_BUSINESS::MUSIC_CORRECT);
    } else {
        _rightFlourish.Stop();
        _wrongFlourish.Play(kWrongPath, anchor);
        screens::PlaySound(GLOABAL_BUSINESS::MUSIC_MISTAKE);
    }
    if (engine::Trace::Enabled())
        engine::Trace::Write(
            "ui",
            {{"panel", _uiPrefabPath}, {"object", correct ? "Judgement-Right" : "Judgement-Wrong"}, {"shown", true}});
}

// The host is held weakly: if the GameManager is already gone there is nothing left to stop.
void LevelPanel::StopTyping() {
    if (GameManager* host = m_taskHost.Get(); host && _coroutineDialog) host->StopTask(_coroutineDialog);
}

void LevelPanel::RefreshDialogUI(std::string_view dialog) {
    // Must come before _line is assigned, because a running ShowDialog reads _line by reference
    // between its waits.
    StopTyping();
    // The view is only borrowed for this call while typing goes on over many frames, so the text
    // is copied into the panel.
    _line.assign(dialog);
    // The bubble shows only while it holds a line: an empty line takes it away.
    screens::SetShown(*this, _windowDialog.Get(), !dialog.empty());
    GameManager& root = GameManager::Instance();
    m_taskHost = &root;
    _coroutineDialog = root.StartTask(ShowDialog());
}

// Builds the visible text in _sb and copies it to the widget after each character. It uses the
// panel's members across its waits, so whoever changes _line or destroys the panel has to call
// StopTyping first.
engine::Task LevelPanel::ShowDialog() {
    const std::string& dialog = _line;
    _sb.clear();
    if (_textDialog) _textDialog->text.clear();
    // One character (code point) at a time; a Chinese character is one step, not three bytes.
    size_t i = 0;
    while (i < dialog.size()) {
        size_t len = 1;
        // The first byte of a UTF-8 character tells its length: a lead of 0xE4 takes 3 bytes and
        // 'A' (0x41) takes 1, so that pair moves i from 0 to 3 to 4.
        unsigned char lead = static_cast<unsigned char>(dialog[i]);
        if (lead >= 0xF0) len = 4;
        else if (lead >= 0xE0) len = 3;
        else if (lead >= 0xC0) len = 2;
        // A character cut off at the end of the line counts only the bytes present, so i stops
        // exactly at the size.
        len = std::min(len, dialog.size() - i);
        _sb.append(dialog, i, len);
        if (_textDialog) _textDialog->text = _sb;
        // The wait follows the character, so the first one appears without a delay of its own.
        co_await engine::WaitSeconds(_waitDialog);
        i += len;
    }
}
