// Taskpanel: the task overlay over the HUD, showing what the level asks for. Its picture is the
// image of its own closing button "Button-SuccessCondition", which starts (or resumes) play;
// "Text-Goal" counts the girls caught so far against those needed ("已抓到 1/3"), and the hint
// names the keys once the keyboard has been used, a tap otherwise.
#pragma once

#include <memory>
#include <string>

#include "basic/ui/ui_panel.h"
#include "engine/reflect/class_builder.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class Level;

class Taskpanel : public QORVA::Basic::UIPanel {
public:
    void InitData() override;
    // Shows the level's task picture; nothing without a level.
    void RefreshUI(Level* level);
    void AddCallbackToBtn(const std::string& btnName) override;

    static void Describe(engine::ClassBuilder<Taskpanel>& c);

private:
    friend class QORVA::Basic::PanelFactory;
    using UIPanel::UIPanel;

    engine::Ref<engine::Image> _imgSuccess;
    engine::Ref<engine::Text> _textGoal;
};
