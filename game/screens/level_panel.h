// LevelPanel: the HUD of a running level — remaining time as a bar and whole seconds, progress
// toward the girls needed, mistakes against the limit, the level's day picture, and a dialog
// window in which each line is typed out one character every 0.12 s of game time. Its five
// buttons drive the game flow. It follows the level through the bus (subscribed from
// construction to ClearData, shown or hidden); the typing runs as a stepped task on the root
// object, one at a time: a new line replaces the one being typed.
#pragma once

#include <memory>
#include <string>

#include "basic/core/msg.h"
#include "basic/ui/bind_ui_panel_attribute.h"
#include "basic/ui/ui_panel.h"
#include "engine/reflect/class_builder.h"
#include "engine/tasks/task.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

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
    LevelPanel(std::string prefabPath, QORVA::Basic::UIPanelLayerType type, engine::RectTransform* rect)
        : UIPanel(std::move(prefabPath), type, rect) {}

    void RefreshCorrectUI(int correct, int limit);
    void RefreshMistakeUI(int mistake, int limit);
    void RefreshTimeUI(float time, float limit);
    void RefreshDialogUI(const std::string& dialog);
    engine::Task ShowDialog(std::string dialog);
    void StopTyping();

    engine::Ref<engine::Slider> _sliderTimeLimit;
    engine::Ref<engine::Slider> _sliderTaskCompleted;
    engine::Ref<engine::Text> _textMistake;
    engine::Ref<engine::Image> _imageDay;
    engine::Ref<engine::Text> _textDialog;
    engine::Ref<engine::Text> _textTimeLimt;
    std::unique_ptr<QORVA::Basic::MsgAct2<int, int>> correctMsg;
    std::unique_ptr<QORVA::Basic::MsgAct2<int, int>> mistakeMsg;
    std::unique_ptr<QORVA::Basic::MsgAct2<float, float>> timeMsg;
    std::unique_ptr<QORVA::Basic::MsgAct1<std::string>> dialogMsg;
    engine::TaskHandle _coroutineDialog;
    engine::Ref<QORVA::Basic::GameManager> m_taskHost;
    std::string _sb;
    float _waitDialog = 0.12f;
};
