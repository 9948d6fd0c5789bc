// SuccessPanel: the success screen. It shows the level's task picture and what happened
// ("Text-Stats": caught, mistakes, time used) and plays the success jingle. "Button-NextLevel"
// enters the next level.
//
// On the last level it becomes the all-clear screen: its own title, a summary of the whole run
// in "Text-Stats" (levels won, catches, mistakes, time, from the run's tally), the all-clear
// fanfare, and the same "Button-NextLevel" captioned and drawn as the way home — it leads to
// the start screen.
//
// It owns the run's tally (RunTally), which the result screens feed and the start screen resets.
#pragma once

#include <memory>
#include <string>

#include "basic/ui/ui_panel.h"
#include "engine/reflect/class_builder.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/screens/run_tally.h"

class Level;

class SuccessPanel : public QORVA::Basic::UIPanel {
public:
    void InitData() override;
    // Shows the level's task picture and results; nothing without a level.
    void RefreshUI(Level* level);
    void AddCallbackToBtn(const std::string& btnName) override;

    // The picture of "Button-NextLevel" on the all-clear screen, where it leads home.
    static constexpr const char* HOME_SPRITE = "Sprites/UI/button_home_wide";

    RunTally& Tally() { return _tally; }
    // The success screen's tally, or nullptr when the panel is not registered.
    static RunTally* RunTallyOfGame();

    static void Describe(engine::ClassBuilder<SuccessPanel>& c);

private:
    friend class QORVA::Basic::PanelFactory;
    using UIPanel::UIPanel;

    void ShowAllClear(bool allClear);

    engine::Ref<engine::Image> _imgSuccess;
    engine::Ref<engine::Text> _textTitle;
    engine::Ref<engine::Text> _textStats;
    engine::Ref<engine::Text> _textNext;
    engine::Ref<engine::Image> _imgNext;
    std::string _levelTitle;
    std::string _levelNext;
    std::shared_ptr<engine::Sprite> _levelNextSprite;
    RunTally _tally;
};
