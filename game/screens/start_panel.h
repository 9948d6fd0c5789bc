// StartPanel: the start screen. "Button-StartGame" enters level 1; "Button-ExitGame" clears the
// managers and quits. Being shown begins a new run (the run's tally starts empty) and picks the
// hint for the input in use (keys once the keyboard has been used, taps otherwise).
#pragma once

#include <memory>
#include <string>

#include "basic/ui/bind_ui_panel_attribute.h"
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
    // The panel factory: construction completed as every panel's is.
    static std::unique_ptr<StartPanel> Make(std::string path, QORVA::Basic::UIPanelLayerType type,
                                            engine::RectTransform* rect) {
        return Completed(std::unique_ptr<StartPanel>(new StartPanel(std::move(path), type, rect)));
    }
    StartPanel(std::string prefabPath, QORVA::Basic::UIPanelLayerType type, engine::RectTransform* rect)
        : UIPanel(std::move(prefabPath), type, rect) {}
};
