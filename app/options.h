// The command line of cabinet-catch. Parse returns the options or a one-line error; the caller
// prints the usage and exits with status 2.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/platform/screen.h"
#include "engine/render/renderer_choice.h"

struct Options {
    bool headless = false;
    int fps = 60;
    std::optional<double> seconds;
    std::optional<long long> frames;
    std::optional<uint64_t> seed;
    std::string script;
    std::string record;
    std::string trace;
    std::vector<std::string> resources;
    std::string assets;
    std::string host = "none";
    std::string platform;
    bool ads = false;
    bool keepLog = false;
    // A bot plays: the perfect one (--autoplay) or the one that plays as a person does.
    enum class Autoplay { Off, Perfect, Human };
    Autoplay autoplay = Autoplay::Off;
    int level = 0;  // enter this level at start instead of showing the start screen (0: no)
    int width = 1920;
    int height = 1080;
    engine::ScreenInsets safeArea;                                   // --safe-area L,T,R,B: covered pixels at each edge
    engine::RendererOption renderer = engine::RendererOption::Auto;  // the window's renderer
    bool vsync = true;  // a window's presents wait for the display; off for measuring
    bool checkContent = false;
    bool debugConsole = false;
    bool help = false;
};

struct ParseError {
    std::string message;
};

std::variant<Options, ParseError> ParseOptions(const std::vector<std::string>& args);
const char* UsageText();
// "LEFT,TOP,RIGHT,BOTTOM": four whole numbers of pixels from 0 to 8192; `out` is kept when false.
bool ParseInsets(const std::string& text, engine::ScreenInsets& out);
