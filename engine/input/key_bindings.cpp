/*
 * Keeps two tables, one from SDL key codes to script names and one from those names to buttons. A
 * key press passes through them in that order, so two codes with one name share one binding. The
 * name check and the list for messages read the first table, so they follow its changes.
 */
#include "engine/input/key_bindings.h"

#include <SDL.h>

#include <utility>

namespace engine {
namespace {

constexpr std::pair<int, const char*> kKeys[] = {
    {SDLK_LEFT, "left"},
    {SDLK_RIGHT, "right"},
    {SDLK_SPACE, "space"},
    {SDLK_ESCAPE, "escape"},
    {SDLK_p, "p"},
    {SDLK_t, "t"},
    {SDLK_RETURN, "enter"},
    {SDLK_KP_ENTER, "enter"},
    {SDLK_AC_BACK, "AC_BACK"},
    {SDLK_BACKSPACE, "AC_BACK"},  // a desktop's back key
};

}  // namespace

// "AC_BACK" has no entry, as PressKey answers it before it looks at the bindings.
const std::vector<KeyBinding>& DefaultKeyBindings() {
    static const std::vector<KeyBinding> bindings{
        {"left", "Button-Left"},
        {"right", "Button-Right"},
        {"space", "Button-Capture"},
        {"escape", "Button-Pause"},
        {"p", "Button-Pause"},
        {"t", "Button-Task"},
        {"enter", ""},
    };
    return bindings;
}

// The view points to a string literal, so it stays valid for the whole run.
std::optional<std::string_view> KeyName(int sdlKeycode) {
    for (auto& [code, name] : kKeys)
        if (code == sdlKeycode) return name;
    return std::nullopt;
}

bool IsKnownKeyName(std::string_view name) {
    for (auto& [code, known] : kKeys)
        if (name == known) return true;
    return false;
}

std::string KnownKeyNames() {
    std::string out;
    for (auto& [code, name] : kKeys) {
        // A further code for an existing name must be skipped here too, or the name is listed
        // twice.
        if (code == SDLK_KP_ENTER || code == SDLK_BACKSPACE) continue;  // second keys of a name
        out += out.empty() ? "" : ", ";
        out += name;
    }
    return out;
}

}  // namespace engine
