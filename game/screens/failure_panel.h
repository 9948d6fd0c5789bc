// FailurePanel: the failure screen. It shows the level's task picture and exactly one of two
// failure pictures after a refresh: "Image-Failure1" for the mistake limit, "Image-Failure2"
// for the time limit (both hidden before the first), and what happened ("Text-Stats": caught,
// mistakes, time used); it plays the failure jingle and records the attempt in the run's tally.
// "Button-RestartGame" restarts the level.
#pragma once

#include <memory>
#include <string>

#include "basic/ui/ui_panel.h"
#include "engine/reflect/class_builder.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class Level;

class FailurePanel : public QORVA::Basic::UIPanel {
public:
    void InitData() override;
    void RefreshUI(Level* level, bool isFailure1);
    void AddCallbackToBtn(const std::string& btnName) override;

    static void Describe(engine::ClassBuilder<FailurePanel>& c);

private:
    friend class QORVA::Basic::PanelFactory;
    using UIPanel::UIPanel;

    engine::Ref<engine::Image> _imgFailure1;
    engine::Ref<engine::Image> _imgFailure2;
    engine::Ref<engine::Image> _imgSuccessCondition;
    engine::Ref<engine::Text> _textStats;
};
