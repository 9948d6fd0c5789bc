#include "engine/automation/script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/input/key_bindings.h"
#include "engine/platform/files.h"

namespace engine {
namespace {

std::string_view Trim(std::string_view s) {
    // The carriage return counts as blank because files are read in binary mode, where lines
    // ending in CRLF keep it.
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Splits off the first word; `rest` gets the trimmed remainder.
std::string_view Word(std::string_view s, std::string_view& rest) {
    // "tap 10 20" gives "tap" and leaves "10 20" in rest. Blank input gives an empty word, which
    // the callers report as a missing argument or skip as an empty line.
    s = Trim(s);
    size_t end = s.find_first_of(" \t");
    std::string_view word = s.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : Trim(s.substr(end));
    return word;
}

template <class T>
bool Number(std::string_view text, T& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be used up, so "12x" fails, and so does "1.5" for an integer type.
    // Values out of range fail through ec.
    return ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

std::variant<Script, ScriptError> ParseScript(std::string_view text) {
    Script script;
    int lineNo = 0;
    size_t pos = 0;
    // The last line sets pos to size + 1, which ends the loop. Text ending in a newline yields one
    // more, empty line, which is skipped.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        pos = end == std::string_view::npos ? text.size() + 1 : end + 1;
        ++lineNo;
        // Cuts at the first # anywhere in the line, so a name or argument cannot contain one.
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        std::string_view rest;
        std::string_view word = Word(line, rest);
        if (word.empty()) continue;

        ScriptCommand c;
        c.line = lineNo;
        auto error = [&](std::string message) { return ScriptError{lineNo, std::string(word) + ": " + message}; };
        std::string_view extra;
        if (word == "wait") {
            c.kind = ScriptCommand::Kind::Wait;
            std::string_view value = Word(rest, extra);
            if (value.empty()) return error("missing the number of seconds");
            // from_chars also reads "inf" and "nan", and NaN would pass the test against 0, hence
            // the finite check.
            if (!Number(value, c.seconds) || !std::isfinite(c.seconds) || c.seconds < 0)
                return error("'" + std::string(value) + "' is not a number of seconds, 0 or more");
        } else if (word == "wait-frames") {
            c.kind = ScriptCommand::Kind::WaitFrames;
            std::string_view value = Word(rest, extra);
            if (value.empty()) return error("missing the number of frames");
            if (!Number(value, c.frames) || c.frames < 0)
                return error("'" + std::string(value) + "' is not a whole number of frames, 0 or more");
        } else if (word == "click" || word == "screenshot") {
            c.kind = word == "click" ? ScriptCommand::Kind::Click : ScriptCommand::Kind::Screenshot;
            if (rest.empty()) return error(word == "click" ? "missing the button name" : "missing the file name");
            // Takes the whole remainder, so names may contain spaces: "click New Game" names "New
            // Game". extra stays empty.
            c.name = rest;
        } else if (word == "tap") {
            c.kind = ScriptCommand::Kind::Tap;
            std::string_view yRest;
            std::string_view xs = Word(rest, yRest);
            std::string_view ys = Word(yRest, extra);
            if (xs.empty() || ys.empty()) return error("missing the pixel (tap X Y)");
            // Negative positions pass; only the number format is checked here.
            if (!Number(xs, c.x) || !Number(ys, c.y) || !std::isfinite(c.x) || !std::isfinite(c.y))
                return error("'" + std::string(xs) + " " + std::string(ys) + "' is not a pixel position");
        } else if (word == "key") {
            c.kind = ScriptCommand::Kind::Key;
            std::string_view name = Word(rest, extra);
            if (name.empty()) return error("missing the key name");
            if (!IsKnownKeyName(name))
                return error("unknown key '" + std::string(name) + "' (known: " + KnownKeyNames() + ")");
            c.name = name;
        } else if (word == "host") {
            c.kind = ScriptCommand::Kind::Host;
            std::string_view argument;
            // Everything after the method is one argument, inner spaces included: "host show a b"
            // calls show with "a b". Without one, c.argument is not touched.
            std::string_view method = Word(rest, argument);
            if (method.empty()) return error("missing the method name");
            c.name = method;
            if (!argument.empty()) c.argument = std::string(argument);
        } else if (word == "resize") {
            c.kind = ScriptCommand::Kind::Resize;
            std::string_view hRest;
            std::string_view ws = Word(rest, hRest);
            std::string_view hs = Word(hRest, extra);
            if (ws.empty() || hs.empty()) return error("missing the size (resize W H)");
            if (!Number(ws, c.width) || !Number(hs, c.height) || c.width < 16 || c.height < 16 || c.width > 8192 ||
                c.height > 8192)
                return error("'" + std::string(ws) + " " + std::string(hs) +
                             "' is not a size in pixels (each from 16 to 8192)");
        } else if (word == "background" || word == "foreground") {
            c.kind = word == "background" ? ScriptCommand::Kind::Background : ScriptCommand::Kind::Foreground;
            // These commands take no arguments, so anything after the word is reported as
            // unexpected.
            extra = rest;
        } else if (word == "quit") {
            c.kind = ScriptCommand::Kind::Quit;
            extra = rest;
        } else {
            return ScriptError{lineNo, "unknown command '" + std::string(word) +
                                           "' (known: wait, wait-frames, click, tap, key, host, screenshot, resize, "
                                           "background, foreground, quit)"};
        }
        if (!extra.empty()) return error("unexpected '" + std::string(extra) + "' after the command");
        script.push_back(std::move(c));
    }
    return script;
}

std::variant<Script, ScriptError> LoadScript(const std::string& path) {
    // A folder opens as a stream on some systems and reads as nothing: an empty script.
    if (Files::IsFolder(path)) return ScriptError{0, "cannot read the script '" + path + "': it is a folder"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return ScriptError{0, "cannot read the script '" + path + "'"};
    std::ostringstream text;
    // An empty file sets the fail state of text, not of in, so it passes the check below and
    // parses as an empty script.
    text << in.rdbuf();
    if (in.bad()) return ScriptError{0, "cannot read the script '" + path + "': a read failed"};
    return ParseScript(text.str());
}

}  // namespace engine
