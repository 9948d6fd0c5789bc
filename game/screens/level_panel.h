// LevelPanel: the HUD of a running level — remaining time as a bar and whole seconds, progress
// toward the girls needed as a bar and as "n/N", mistakes against the limit, the level's day
// picture, a strip with a dot per cabinet (the current one lit), and a speech bubble in which
// each dialog line is typed out one character every 0.12 s of game time. Its five buttons drive
// the game flow.
//
// It follows the level through the bus (subscribed from construction to ClearData, shown or
// hidden): the counters, the clock, the dialog lines and each judged girl. It answers what the
// player does:
// - a judged girl: a tick and "+1" rising over the cabinet she went into with a chime when she
//   was the right one, a shaking red cross with the mistake sound when not (kept on the screen
//   when that cabinet is not, so it points her way);
// - the capture button dims while the current cabinet cannot open (a press would do nothing;
//   it still reaches the level, which decides);
// - in the last 10 s the time bar and text turn red and the clock ticks once a second.
// The speech bubble is shown only while it holds a line (from the line's first character on);
// a level refreshed into the HUD starts with the bubble hidden. The typing and the flourishes
// run as stepped tasks on the root object, one at a time each: a new line replaces the one
// being typed, a new judgement restarts its flourish.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "basic/core/msg.h"
#include "basic/ui/ui_panel.h"
#include "engine/reflect/class_builder.h"
#include "engine/tasks/task.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/screens/flourish.h"

class Level;
namespace QORVA::Basic {
class GameManager;
}

class LevelPanel : public QORVA::Basic::UIPanel {
public:
    ~LevelPanel() override;
    void RefreshUI(Level* level);
    void AddCallbackToBtn(const std::string& btnName) override;
    void InitData() override;
    void ClearData() override;

    static void Describe(engine::ClassBuilder<LevelPanel>& c);

private:
    friend class QORVA::Basic::PanelFactory;
    using UIPanel::UIPanel;

    void RefreshCorrectUI(int correct, int limit);
    void RefreshMistakeUI(int mistake, int limit);
    void RefreshTimeUI(float time, float limit);
    void RefreshDialogUI(std::string_view dialog);
    void RefreshJudgedUI(bool correct, float x);
    // The strip's lit dot and the capture button's state, from the current cabinet.
    void RefreshCabinetUI();
    void BuildStrip(size_t cabinets);
    void SetUrgent(bool urgent);
    // The clock's tick in the urgent seconds; only as play runs, not when the HUD is refreshed.
    void TickClock(float time, float limit);
    // Where the top of a cabinet at world x shows on the HUD, as anchor fractions of its rectangle.
    engine::Vec2 CabinetAnchor(float x) const;
    // Types out _line; a new line stops it before _line changes.
    engine::Task ShowDialog();
    void StopTyping();

    engine::Ref<engine::Slider> _sliderTimeLimit;
    engine::Ref<engine::Slider> _sliderTaskCompleted;
    engine::Ref<engine::Text> _textMistake;
    engine::Ref<engine::Image> _imageDay;
    engine::Ref<engine::Text> _textDialog;
    engine::Ref<engine::Text> _textTimeLimt;
    engine::Ref<engine::Text> _textTaskCompleted;
    engine::Ref<engine::SceneObject> _windowDialog;
    engine::Ref<engine::Button> _buttonCapture;
    engine::Ref<engine::Image> _imageCapture;
    engine::Ref<engine::RectTransform> _stripCabinets;
    std::vector<engine::Ref<engine::Image>> _stripDots;
    std::unique_ptr<QORVA::Basic::MsgAct2<int, int>> correctMsg;
    std::unique_ptr<QORVA::Basic::MsgAct2<int, int>> mistakeMsg;
    std::unique_ptr<QORVA::Basic::MsgAct2<float, float>> timeMsg;
    std::unique_ptr<QORVA::Basic::MsgAct1<std::string_view>> dialogMsg;
    std::unique_ptr<QORVA::Basic::MsgAct2<bool, float>> judgedMsg;
    engine::TaskHandle _coroutineDialog;
    engine::Ref<QORVA::Basic::GameManager> m_taskHost;
    std::string _line;  // the line being typed (its storage is kept from line to line)
    std::string _sb;
    float _waitDialog = 0.12f;
    screens::Flourish _rightFlourish;
    screens::Flourish _wrongFlourish;
    engine::Ref<Level> _level;  // the level last refreshed into the HUD
    int _litDot = -1;
    bool _urgent = false;
    long long _lastTickSecond = -1;
    engine::Color _timeTextColor;
    engine::Color _timeFillColor;
    engine::Color _captureColor;
    bool _captureDimmed = false;
};
