/*
 * Turns the command line into an Options value, or into the message of the first argument it can't
 * accept. ParseOptions walks the arguments once and checks each value as it reads it, through
 * ParseNumber for plain numbers and ParseInsets for the four edges of the safe area. Paths are
 * only checked for being non-empty; whether a file or folder exists is left to the caller.
 * ParseInsets also serves the Android entry point, which feeds it the activity's text instead of
 * an argument.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

// The whole text has to be the number: from_chars skips no leading space and takes no plus sign,
// and a stop before the end counts as failure. "60" gives 60, while "", " 60" and "60x" are
// refused, as is a value too large for T. After "60x" `out` already holds 60, so callers must not
// use it on false.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

bool ParseInsets(const std::string& text, engine::ScreenInsets& out) {
    engine::ScreenInsets read;
    // The order of these pointers is the order of the numbers in the text: "80,0,40,0" gives left
    // 80, top 0, right 40, bottom 0.
    int* parts[] = {&read.left, &read.top, &read.right, &read.bottom};
    size_t from = 0;
    for (size_t i = 0; i < 4; ++i) {
        // The first three parts need a comma after them; the fourth runs to the end of the text.
        // So "1,2,3" fails at the third part for want of a comma, and "1,2,3,4,5" fails at the
        // fourth, because "4,5" is no whole number.
        size_t comma = i < 3 ? text.find(',', from) : text.size();
        if (comma == std::string::npos || !ParseNumber(text.substr(from, comma - from), *parts[i]) || *parts[i] < 0 ||
            *parts[i] > 8192)
            return false;
        from = comma + 1;
    }
    // Copied only after all four parts passed, which is what keeps the caller's insets untouched
    // on failure.
    out = read;
    return true;
}

// The text is a string literal, so the pointer stays valid and nobody frees it. The defaults named
// in it are written out by hand and must be changed together with those in Options.
const char* UsageText() {
    return "usage: cabinet-catch [options]\n"
           "  --headless            no window: off-screen drawing, silent audio, fixed time step\n"
           "  --fps N               the fixed step of headless runs (default 60)\n"
           "  --seconds S           stop after S seconds of game time\n"
           "  --frames N            stop after N frames\n"
           "  --seed N              the random seed (default: drawn, written to the trace)\n"
           "  --script FILE         drive input from a script\n"
           "  --record FILE         write the player's input as a script\n"
           "  --trace FILE          write the trace (JSON Lines); - for stdout\n"
           "  --resources DIR       a resource root searched before the built-in one\n"
           "  --assets DIR          read the shipped files from a package folder, as a phone does\n"
           "  --host none|sim|scripted  the Android host stand-in\n"
           "  --platform MI|VIVO|OPPO   the platform name the stand-in host reports\n"
           "  --ads                 advertisements served by the host\n"
           "  --keep-log            keep the engine log on after start-up\n"
           "  --autoplay [human]    a bot plays; 'human' reacts late, overshoots and errs as people do\n"
           "  --level N             start at level N, behind its task screen (N from 1)\n"
           "  --size WxH            window or off-screen size (default 1920x1080)\n"
           "  --safe-area L,T,R,B   pixels a notch covers at the left, top, right, bottom edge\n"
           "  --renderer software|accelerated|auto  the window's renderer (default auto: software\n"
           "                        where OpenGL only has a software rasteriser)\n"
           "  --vsync on|off        a window shows one frame a display refresh (default on)\n"
           "  --check-content       check the authored content and exit\n"
           "  --debug-console       show the debug console\n"
           "  --help                this text\n";
}

// Stops at the first bad argument and drops everything read so far, which is why numbers may be
// parsed straight into the fields of `o`. A repeated option overrides its earlier value, except
// --resources, which adds to a list. --help doesn't end the walk: "--help --fps 0" still returns
// the error.
std::variant<Options, ParseError> ParseOptions(const std::vector<std::string>& args) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves `i` on to the option's value, so the loop doesn't read it again as an option. It
        // takes the next argument whatever it looks like, and returns false, leaving `out` alone,
        // when there is none.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--ads") o.ads = true;
        else if (a == "--keep-log") o.keepLog = true;
        else if (a == "--autoplay") {
            o.autoplay = Options::Autoplay::Perfect;
            // The word after --autoplay is optional, so it is looked at first and consumed only if
            // it is "human"; anything else is left for the next turn of the loop.
            if (i + 1 < args.size() && args[i + 1] == "human") {
                o.autoplay = Options::Autoplay::Human;
                ++i;
            }
        } else if (a == "--check-content") o.checkContent = true;
        else if (a == "--debug-console") o.debugConsole = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--fps") {
            // The lower bound matters to the headless clock, whose step is 1.0 / fps: 60 gives a
            // sixtieth of a second, and 0 would divide by zero.
            if (!value(v) || !ParseNumber(v, o.fps) || o.fps < 1 || o.fps > 1000)
                return ParseError{"--fps needs a whole number from 1 to 1000"};
        } else if (a == "--seconds") {
            double s = 0;
            // from_chars reads "inf" and "nan" as doubles, hence the isfinite test.
            if (!value(v) || !ParseNumber(v, s) || !std::isfinite(s) || s < 0)
                return ParseError{"--seconds needs a number of seconds, 0 or more"};
            o.seconds = s;
        } else if (a == "--frames") {
            long long n = 0;
            if (!value(v) || !ParseNumber(v, n) || n < 0) return ParseError{"--frames needs a whole number, 0 or more"};
            o.frames = n;
        } else if (a == "--seed") {
            uint64_t n = 0;
            // No sign test is needed here: for an unsigned type from_chars refuses a minus, so
            // "-1" fails to parse.
            if (!value(v) || !ParseNumber(v, n)) return ParseError{"--seed needs a whole number, 0 or more"};
            o.seed = n;
        } else if (a == "--level") {
            // 0 is refused because in Options it means that no level was asked for.
            if (!value(v) || !ParseNumber(v, o.level) || o.level < 1)
                return ParseError{"--level needs a level number, 1 or more"};
        } else if (a == "--script") {
            if (!value(o.script) || o.script.empty()) return ParseError{"--script needs a file"};
        } else if (a == "--record") {
            if (!value(o.record) || o.record.empty()) return ParseError{"--record needs a file"};
        } else if (a == "--trace") {
            if (!value(o.trace) || o.trace.empty()) return ParseError{"--trace needs a file or -"};
        } else if (a == "--resources") {
            if (!value(v) || v.empty()) return ParseError{"--resources needs a folder"};
            o.resources.push_back(v);
        } else if (a == "--assets") {
            if (!value(o.assets) || o.assets.empty()) return ParseError{"--assets needs a folder"};
        } else if (a == "--host") {
            if (!value(o.host) || (o.host != "none" && o.host != "sim" && o.host != "scripted"))
                return ParseError{"--host needs none, sim or scripted"};
        } else if (a == "--platform") {
            if (!value(o.platform) || (o.platform != "MI" && o.platform != "VIVO" && o.platform != "OPPO"))
                return ParseError{"--platform needs MI, VIVO or OPPO"};
        } else if (a == "--size") {
            size_t x = std::string::npos;
            if (value(v)) x = v.find('x');
            // For "1280x720" the x is at 4, giving 1280 and 720. A missing value leaves x at npos
            // and ends in the same error as a text without an x; "1280x720x2" fails because
            // "720x2" is no number.
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), o.width) ||
                !ParseNumber(v.substr(x + 1), o.height) || o.width < 16 || o.height < 16 || o.width > 8192 ||
                o.height > 8192)
                return ParseError{"--size needs WIDTHxHEIGHT, each from 16 to 8192"};
        } else if (a == "--safe-area") {
            if (!value(v) || !ParseInsets(v, o.safeArea))
                return ParseError{"--safe-area needs LEFT,TOP,RIGHT,BOTTOM in pixels, each from 0 to 8192"};
        } else if (a == "--renderer") {
            // Stays empty both when the value is missing and when its name is unknown, so one test
            // covers the two.
            std::optional<engine::RendererOption> renderer;
            if (value(v)) renderer = engine::ParseRendererOption(v);
            if (!renderer) return ParseError{"--renderer needs software, accelerated or auto"};
            o.renderer = *renderer;
        } else if (a == "--vsync") {
            if (!value(v) || (v != "on" && v != "off")) return ParseError{"--vsync needs on or off"};
            o.vsync = v == "on";
        } else {
            return ParseError{"unknown option '" + a + "'"};
        }
    }
    return o;
}
