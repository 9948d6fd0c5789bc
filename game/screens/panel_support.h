// What the screens share: the game flow their buttons call, their description (PanelFactory),
// showing a level's picture in an image, the screens' sounds, and writing the texts and shown
// states that a player reads (each such write is traced as a "ui" event, so the
// acceptance tests read what the screen says).
#pragma once

#include <memory>
#include <string>

#include "basic/core/game_manager.h"
#include "basic/resources/helper.h"
#include "basic/ui/panel_factory.h"
#include "basic/ui/ui_panel.h"
#include "engine/reflect/class_builder.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/gameplay/level_mgr.h"

class Level;

namespace screens {

inline LevelMgr& Flow() { return QORVA::Basic::GameManager::Instance().GetManager<LevelMgr>(); }

// A widget under the panel's root by child path; the path is required (FindChild throws).
template <class T>
T* FindWidget(const QORVA::Basic::UIPanel& panel, const std::string& path) {
    return QORVA::Basic::Helper::FindChild<T>(&panel._rectTran->GetTransform(), path);
}

inline engine::Image* FindImage(const QORVA::Basic::UIPanel& panel, const std::string& path) {
    return FindWidget<engine::Image>(panel, path);
}

inline void ShowSprite(engine::Ref<engine::Image>& image, const std::shared_ptr<engine::Sprite>& sprite) {
    if (image && image->sprite != sprite) image->sprite = sprite;
}

// --- Sounds (one-shots through the audio manager; a missing clip is logged there)

void PlaySound(const char* clipPath);
// The answer of a pressed button. The capture button has none: the capture is its sound.
void ClickSound(const std::string& btnName);

// --- What the player reads

// Writes a text the player reads and traces it ("ui": panel, object, text).
void SetText(const QORVA::Basic::UIPanel& panel, engine::Text* text, const std::string& value);
// Shows or hides one object of a panel and traces it ("ui": panel, object, shown).
void SetShown(const QORVA::Basic::UIPanel& panel, engine::SceneObject* object, bool shown);

// A screen's input hint comes in two forms, "Text-Hint" (for touch) and "Text-HintKeys" (for the
// keyboard); the keyboard form shows once a key has been pressed since the program started.
void ShowInputHint(const QORVA::Basic::UIPanel& panel);

// What happened in a level, one line each: caught against needed, mistakes against the limit,
// time used ("抓到 3/3", "抓错 1/5", "用时 23秒").
std::string LevelStats(const Level& level);

// "1分05秒" for 65 s, "42秒" under a minute (to the nearest whole second).
std::string Duration(float seconds);

}  // namespace screens
