// PausePanel: the pause overlay over the HUD. "Button-ContinueGame" closes it and resumes play,
// and so does its own "Button-Pause" (the window's close button): the key that pauses (escape,
// p) presses the reachable button of that name, so on this screen it resumes.
// "Button-BackToStart" leaves the level for the start screen. The hint follows the input in use.
#pragma once

#include <memory>
#include <string>

#include "basic/ui/ui_panel.h"
#include "engine/reflect/class_builder.h"
#include "engine/ui/image.h"

class Level;

class PausePanel : public QORVA::Basic::UIPanel {
public:
    void Show() override;
    void AddCallbackToBtn(const std::string& btnName) override;

    static void Describe(engine::ClassBuilder<PausePanel>& c);

private:
    friend class QORVA::Basic::PanelFactory;
    using UIPanel::UIPanel;
};
