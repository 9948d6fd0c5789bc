/*
 * Gives the screens their sounds and the routes by which they write text and visibility. SetText
 * and SetShown change the object first and then write a "ui" trace event if tracing is on;
 * ShowInputHint goes through SetShown. LevelStats builds its three lines from a level's counters
 * and limits and leaves the time to Duration.
 */
#include "game/screens/panel_support.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "basic/audio/audio2d_manager.h"
#include "engine/input/input_system.h"
#include "engine/trace/trace.h"
#include "game/gameplay/global_business.h"
#include "game/gameplay/level.h"

namespace screens {

void PlaySound(const char* clipPath) {
    QORVA::Basic::GameManager::Instance().GetManager<QORVA::Basic::Audio2DManager>().PlayShot(clipPath);
}

void ClickSound(const std::string& btnName) {
    if (btnName != "Button-Capture") PlaySound(GLOABAL_BUSINESS::MUSIC_CLICK);
}

void SetText(const QORVA::Basic::UIPanel& panel, engine::Text* text, const std::string& value) {
    if (!text) return;
    text->text = value;
    if (engine::Trace::Enabled())
        engine::Trace::Write("ui", {{"panel", panel._uiPrefabPath}, {"object", text->Owner().Name()}, {"text", value}});
}

// An object already in the wanted state returns early, so only real changes reach the trace,
// unlike SetText, which traces every write.
void SetShown(const QORVA::Basic::UIPanel& panel, engine::SceneObject* object, bool shown) {
    if (!object || object->ActiveSelf() == shown) return;
    object->SetActive(shown);
    if (engine::Trace::Enabled())
        engine::Trace::Write("ui", {{"panel", panel._uiPrefabPath}, {"object", object->Name()}, {"shown", shown}});
}

void ShowInputHint(const QORVA::Basic::UIPanel& panel) {
    // A template without its hints (the content checker names them) just shows none.
    bool keys = engine::InputSystem::KeyboardUsed();
    // The two hints get opposite flags, so showing one hides the other; a missing root or child
    // gives a null hint and is skipped.
    for (auto [path, shown] : {std::pair{"Text-Hint", !keys}, std::pair{"Text-HintKeys", keys}})
        if (engine::Transform* hint = panel._rectTran ? panel._rectTran->GetTransform().Find(path) : nullptr)
            SetShown(panel, &hint->Owner(), shown);
}

// Time is capped at the limit, so 60.02 s against a limit of 60 reads "1分00秒".
std::string LevelStats(const Level& level) {
    const SuccessCondition& goal = level.LevelData.SuccessCondition;
    return "抓到 " + std::to_string(level.CorrectCur()) + "/" + std::to_string(goal.NeedGirlCount) + "\n抓错 " +
           std::to_string(level.MistakeCur()) + "/" + std::to_string(goal.MistakeLimit) + "\n用时 " +
           Duration(std::min(level.TimeCur(), goal.TimeLimit));
}

std::string Duration(float seconds) {
    // Rounding comes before the split into minutes, so 59.6 s becomes 60 and reads "1分00秒", not
    // "60秒". Negative, infinite and NaN input gives "0秒".
    long whole = std::isfinite(seconds) && seconds > 0 ? std::lround(seconds) : 0;
    char out[32];
    if (whole < 60) std::snprintf(out, sizeof out, "%ld秒", whole);
    else std::snprintf(out, sizeof out, "%ld分%02ld秒", whole / 60, whole % 60);
    return out;
}

}  // namespace screens
