// Script: the input script format — plain text, one command a line, "#" starts a comment.
//
//   wait 1.5            let 1.5 s of unscaled time pass (frames keep running)
//   wait-frames 3       let 3 frames pass
//   click NAME          press and release at the centre of the button with that object name
//   tap X Y             press and release at a screen pixel (from the top-left)
//   key NAME            a desktop key binding (left, right, space, escape, p, t, enter) or a
//                       phone's back button (AC_BACK)
//   host METHOD [ARG]   deliver a host message (ARG is the rest of the line)
//   resize W H          the screen takes a new size, as a dragged window or a rotated phone
//   background          the app goes to the background, as on a phone (foreground: back)
//   screenshot FILE     write a PNG of the frame
//   quit                end the run
//
// Parsing checks every line before anything runs; the first bad line is reported with its
// number and what is wrong with it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

struct ScriptCommand {
    enum class Kind { Wait, WaitFrames, Click, Tap, Key, Host, Screenshot, Resize, Background, Foreground, Quit };
    Kind kind = Kind::Quit;
    int line = 0;
    double seconds = 0.0;                 // wait
    long long frames = 0;                 // wait-frames
    float x = 0.0f, y = 0.0f;             // tap
    int width = 0, height = 0;            // resize
    std::string name;                     // click, key, host method, screenshot file
    std::optional<std::string> argument;  // host
};

struct ScriptError {
    int line = 0;  // 0: the file itself
    std::string message;
};

using Script = std::vector<ScriptCommand>;

std::variant<Script, ScriptError> ParseScript(std::string_view text);
std::variant<Script, ScriptError> LoadScript(const std::string& path);

}  // namespace engine
