// StartPanel: the start screen. "Button-StartGame" enters level 1; "Button-ExitGame" clears the
// managers and quits. Being shown begins a new run (the run's tally starts empty) and picks the
// hint for the input in use (keys once the keyboard has been used, taps otherwise).
#pragma once

#include <memory>
#include <string>

#include "basic/ui/ui_panel.h"
#include "engine/reflect/class_builder.h"
#include "engine/ui/image.h"

class Level;

class StartPanel : public QORVA::Basic::UIPanel {
public:
    void Show() override;
    void AddCallbackToBtn(const std::string& btnName) override;

    static void Describe(engine::ClassBuilder<StartPanel>& c);

private:
    friend class QORVA::Basic::PanelFactory;
    using UIPanel::UIPanel;
};
