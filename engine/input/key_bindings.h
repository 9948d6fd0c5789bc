// Key bindings: desktop keys that press on-screen buttons by their scene-object name, through
// the same event path as a finger (so pause, hidden panels and layering apply exactly).
//
// Key names are the ones scripts use: "left", "right", "space", "escape", "p", "t", "enter", and
// "AC_BACK", a phone's back button (Backspace on a desktop), which is no button binding (the
// input system turns it into a lifecycle notification).
// A binding with an empty button name presses the main button of the top panel instead
// (EventSystem::FindMainButton).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr std::string_view kBackKeyName = "AC_BACK";

struct KeyBinding {
    std::string key;
    std::string button;  // empty: the top panel's main button
};

// The game's desktop table: arrows step, space captures, escape and p pause, t the task
// screen, enter the top panel's main button.
const std::vector<KeyBinding>& DefaultKeyBindings();

// The script name of an SDL key code, or nullopt for keys that have none.
std::optional<std::string_view> KeyName(int sdlKeycode);
// Whether scripts may name this key.
bool IsKnownKeyName(std::string_view name);
// The known names, for messages ("left, right, ...").
std::string KnownKeyNames();

}  // namespace engine
