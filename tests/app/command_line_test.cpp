// The program as a player or a tool starts it: a headless run writes a trace that begins with
// the start event (which names the installation) and ends with quit, and bad options print the
// usage and exit with status 2.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/renderer_choice.h"

namespace {

// A status of -1 means the program did not start or did not exit normally. It matches none of the
// codes 0, 1 and 2 that the tests expect.
struct ProgramRun {
    int status = -1;
    std::string output;
};

// SDL's dummy drivers need neither a screen nor a sound device, so these runs work on a machine
// without them.
constexpr const char* kNoDisplay = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy";

// Runs cabinet-catch with `args` and the environment settings `env`; `output` is its stdout,
// plus stderr when `withStderr`.
ProgramRun RunProgram(const std::string& args, bool withStderr, const std::string& env = kNoDisplay) {
    const std::string binary = std::string(CC_BINARY_DIR) + "/bin/cabinet-catch";
    // Without this check the shell would report a missing binary as an ordinary exit status, which
    // reads like a failure of the program itself.
    if (!std::filesystem::exists(binary)) {
        ADD_FAILURE() << binary << " is missing: build the cabinet-catch target first";
        return {};
    }
    // `env` and `args` reach the shell unquoted, so variables in them are expanded and callers
    // must quote paths themselves. Going through the env command also allows "-u NAME" to unset a
    // variable. Traces are read with stderr dropped, so that no message lands between the JSON
    // lines.
    std::string command = "env " + env + " '" + binary + "' " + args + (withStderr ? " 2>&1" : " 2>/dev/null");
    ProgramRun run;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << command;
        return run;
    }
    char buffer[4096];
    // The pipe is read to its end before pclose, because a program that fills an unread pipe would
    // block and never exit. Appending by count keeps the bytes exactly as written.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
    int status = pclose(pipe);
    // pclose returns a wait status, not an exit code, so it has to be unpacked first.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Parses JSON Lines; every line must be an object with "f", "t" and "ev".
std::vector<nlohmann::json> ParseTrace(const std::string& text) {
    std::vector<nlohmann::json> events;
    size_t at = 0;
    // A last line without a newline is still parsed, and a closing newline adds no empty line. For
    // "a\nb", `at` goes 0, 2, 3 and stops at the size; for "a\n" it goes 0, 2 and stops. An empty
    // line in the middle does count, and fails as not being JSON.
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        // With exceptions off, a bad line gives a discarded value that is not an object. The test
        // then reports the line and carries on with the rest.
        nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        EXPECT_TRUE(event.is_object()) << "not a JSON object: " << line;
        if (!event.is_object()) continue;
        EXPECT_TRUE(event.contains("f") && event["f"].is_number_integer()) << line;
        EXPECT_TRUE(event.contains("t") && event["t"].is_number()) << line;
        EXPECT_TRUE(event.contains("ev") && event["ev"].is_string()) << line;
        // An event that lacks one of the three fields has been reported above but is still kept,
        // so positions in the result match the objects in the text.
        events.push_back(std::move(event));
    }
    return events;
}

TEST(CommandLine, HeadlessRunWritesACompleteTrace) {
    ProgramRun run = RunProgram("--headless --frames 120 --seed 42 --trace -", false);
    ASSERT_EQ(run.status, 0) << run.output;
    auto events = ParseTrace(run.output);
    // At least one event must lie between start and quit, so that front() and back() below are
    // different events.
    ASSERT_GE(events.size(), 3u);

    const auto& start = events.front();
    EXPECT_EQ(start["ev"], "start");
    EXPECT_EQ(start["f"], 0);
    EXPECT_EQ(start["seed"], 42);
    EXPECT_TRUE(start["version"].is_string() && !start["version"].get<std::string>().empty());
    // No --size is given here, so this is the default size.
    EXPECT_EQ(start["size"], nlohmann::json::array({1920, 1080}));
    EXPECT_EQ(start["renderer"], "software");
    EXPECT_THAT(start["rendererReason"].get<std::string>(), ::testing::HasSubstr("headless"));

    const auto& quit = events.back();
    EXPECT_EQ(quit["ev"], "quit");
    EXPECT_EQ(quit["reason"], "frames");
    // Frames count up from the start event's 0, so a run limited to 120 frames quits at frame 120.
    EXPECT_EQ(quit["f"], 120);

    const std::string managerCount = "获取QORVA-Basic内部程序集中全体继承ManagerBase类对象创建实例缓存个数:";
    int countLines = 0;
    for (size_t i = 0; i < events.size(); ++i) {
        const auto& e = events[i];
        if (i > 0) {
            // Equal values are allowed because several events can fall in the same frame; only a
            // step backwards is an error.
            EXPECT_GE(e["f"].get<long long>(), events[i - 1]["f"].get<long long>()) << "frames never go back";
            EXPECT_GE(e["t"].get<double>(), events[i - 1]["t"].get<double>()) << "time never goes back";
        }
        if (i > 0) {
            EXPECT_NE(e["ev"], "start") << "start is the first line only";
        }
        if (i + 1 < events.size()) {
            EXPECT_NE(e["ev"], "quit") << "quit is the last line only";
        }
        // Wall times differ from run to run. They would break the comparison of whole outputs for
        // the same seed further down.
        EXPECT_NE(e["ev"], "first-frame") << "a headless trace holds no wall times";
        // rfind with position 0 tests only the start of the text, so this finds the line whatever
        // count follows the prefix. The exact count is checked inside, where a wrong one is
        // reported rather than overlooked.
        if (e["ev"] == "log" && e["text"].get<std::string>().rfind(managerCount, 0) == 0) {
            ++countLines;
            EXPECT_EQ(e["text"], managerCount + "6");
            EXPECT_EQ(e["level"], "info");
        }
    }
    EXPECT_EQ(countLines, 1) << "the root logs its manager count once";
}

TEST(CommandLine, SeedAndSizeAppearInTheStartEventAndTheTraceCanGoToAFile) {
    const std::string path = std::string(CC_BINARY_DIR) + "/command_line_trace.jsonl";
    // A trace left by an earlier run must not pass for this one's: if nothing is written, the text
    // below is empty and the test fails.
    std::filesystem::remove(path);
    ProgramRun run = RunProgram("--headless --frames 3 --seed 7 --size 800x600 --trace '" + path + "'", false);
    ASSERT_EQ(run.status, 0);
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto events = ParseTrace(text);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front()["seed"], 7);
    EXPECT_EQ(events.front()["size"], nlohmann::json::array({800, 600}));
    EXPECT_EQ(events.back()["ev"], "quit");
}

TEST(CommandLine, TheSimulatedSafeAreaAppearsInTheStartEvent) {
    ProgramRun run = RunProgram("--headless --frames 1 --size 2340x1080 --safe-area 96,0,0,24 --trace -", false);
    ASSERT_EQ(run.status, 0);
    auto events = ParseTrace(run.output);
    ASSERT_FALSE(events.empty());
    // The four values keep the option's order: left, top, right, bottom.
    EXPECT_EQ(events.front()["safeArea"], nlohmann::json::array({96, 0, 0, 24}));
}

TEST(CommandLine, DrawnSeedIsWrittenToTheTrace) {
    ProgramRun run = RunProgram("--headless --frames 1 --trace -", false);
    ASSERT_EQ(run.status, 0);
    auto events = ParseTrace(run.output);
    ASSERT_FALSE(events.empty());
    // The parser stores an integer without a minus sign as unsigned, so this accepts zero and up
    // and refuses negative or fractional seeds.
    EXPECT_TRUE(events.front()["seed"].is_number_unsigned());
}

TEST(CommandLine, BadOptionsPrintTheUsageAndExitWithStatusTwo) {
    struct Case {
        std::string args;
        std::string message;
    };
    // For most options the cases cover a missing value, one of the wrong form and one out of
    // range. --autoplay differs because its value is optional: "robot" is not taken as its value,
    // so it is read as an option of its own and refused as unknown.
    const Case cases[] = {
        {"--bogus", "unknown option '--bogus'"},
        {"--headless --fps abc", "--fps needs a whole number"},
        {"--fps 0", "--fps needs a whole number"},
        {"--fps", "--fps needs a whole number"},
        {"--frames -1", "--frames needs a whole number"},
        {"--seconds soon", "--seconds needs a number"},
        {"--seed -5", "--seed needs a whole number"},
        {"--size 1920", "--size needs WIDTHxHEIGHT"},
        {"--host phone", "--host needs none, sim or scripted"},
        {"--platform APPLE", "--platform needs MI, VIVO or OPPO"},
        {"--trace", "--trace needs a file or -"},
        {"--safe-area 10,20,30", "--safe-area needs LEFT,TOP,RIGHT,BOTTOM"},
        {"--safe-area 10,20,30,40,50", "--safe-area needs LEFT,TOP,RIGHT,BOTTOM"},
        {"--safe-area 0,-80,0,0", "--safe-area needs LEFT,TOP,RIGHT,BOTTOM"},
        {"--safe-area a,b,c,d", "--safe-area needs LEFT,TOP,RIGHT,BOTTOM"},
        {"--safe-area", "--safe-area needs LEFT,TOP,RIGHT,BOTTOM"},
        {"--level 0", "--level needs a level number, 1 or more"},
        {"--level two", "--level needs a level number, 1 or more"},
        {"--level", "--level needs a level number, 1 or more"},
        {"--autoplay robot", "unknown option 'robot'"},
        {"--renderer gpu", "--renderer needs software, accelerated or auto"},
        {"--renderer", "--renderer needs software, accelerated or auto"},
        {"--vsync maybe", "--vsync needs on or off"},
    };
    for (const Case& c : cases) {
        // Both streams are captured, since the message and the usage are looked for in the same
        // text.
        ProgramRun run = RunProgram(c.args, true);
        // Status 2 stands for a command line that is refused; a run that starts and then fails to
        // write its output gives 1.
        EXPECT_EQ(run.status, 2) << c.args << "\n" << run.output;
        EXPECT_THAT(run.output, ::testing::HasSubstr(c.message)) << c.args;
        EXPECT_THAT(run.output, ::testing::HasSubstr("usage: cabinet-catch")) << c.args;
    }
}

TEST(CommandLine, LevelStartsThereAndTheHumanBotPlaysTheSameGameForTheSameSeed) {
    // 30 s at 30 frames per second is 900 frames of play. The trailing space separates the seed
    // that each run appends.
    const std::string args = "--headless --fps 30 --size 480x270 --seconds 30 --level 3 --autoplay human --trace - ";
    ProgramRun first = RunProgram(args + "--seed 9", false);
    ProgramRun again = RunProgram(args + "--seed 9", false);
    ProgramRun other = RunProgram(args + "--seed 10", false);
    ASSERT_EQ(first.status, 0);
    // The whole traces are compared byte for byte, so every event, its frame and its time must
    // repeat, not just the outcome.
    EXPECT_EQ(first.output, again.output) << "the same seed plays the same game";
    EXPECT_NE(first.output, other.output);

    std::vector<int> entered;
    std::set<std::string> pressed;
    for (const auto& e : ParseTrace(first.output)) {
        if (e["ev"] == "level" && e["op"] == "enter") entered.push_back(e["number"]);
        // Only presses made by the bot are collected. A set is enough because the checks below ask
        // whether a button was pressed, not how often.
        if (e["ev"] == "click" && e.value("by", "") == "autoplay") pressed.insert(e["button"]);
    }
    ASSERT_FALSE(entered.empty());
    EXPECT_EQ(entered[0], 3) << "no start screen: level 3 first";
    EXPECT_FALSE(pressed.count("Button-StartGame"));
    EXPECT_TRUE(pressed.count("Button-SuccessCondition"));
    EXPECT_TRUE(pressed.count("Button-Capture"));
}

TEST(CommandLine, UnwritableTraceIsAClearFailure) {
    // The folder does not exist, so the file cannot even be opened. The test below covers files
    // that open but refuse the data.
    ProgramRun run = RunProgram("--headless --frames 1 --trace /nonexistent-dir/trace.jsonl", true);
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.output, ::testing::HasSubstr("cannot write the trace to '/nonexistent-dir/trace.jsonl'"));
}

TEST(CommandLine, AnOutputThatCannotBeWrittenFailsTheRun) {
    const std::string script = std::string(CC_BINARY_DIR) + "/command_line_full_shot.txt";
    std::ofstream(script) << "wait-frames 2\nscreenshot /dev/full\n";
    struct Case {
        std::string args;
        std::string says;
    };
    // On Linux /dev/full opens normally and fails each write as if the disk were full. A program
    // that checks only the opening would miss it, as it would a failure that shows up only when
    // buffered data is flushed.
    const Case cases[] = {
        {"--trace /dev/full", "the trace: writing to '/dev/full' failed"},
        {"--record /dev/full", "cannot write the recording: writing to '/dev/full' failed"},
        {"--script '" + script + "'", script + ": line 2: screenshot '/dev/full' could not be written"},
    };
    for (const Case& c : cases) {
        ProgramRun run = RunProgram("--headless --frames 30 " + c.args, true);
        EXPECT_EQ(run.status, 1) << c.args << "\n" << run.output;
        EXPECT_THAT(run.output, ::testing::HasSubstr(c.says)) << c.args;
    }
}

TEST(CommandLine, AFolderGivenAsTheScriptIsRefusedLikeAMissingFile) {
    // On Linux a folder can be opened for reading and fails only when it is read, so a check of
    // the opening alone would take it for an empty script.
    ProgramRun run = RunProgram("--headless --frames 30 --script /tmp", true);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_THAT(run.output, ::testing::HasSubstr("cannot read the script '/tmp': it is a folder"));
}

// The start event names the installation: the identifier kept in the data folder, the same for
// every run that finds the folder, a fresh one for a fresh folder (a new browser profile).
TEST(CommandLine, TheStartEventNamesTheInstallationKeptInTheDataFolder) {
    const std::filesystem::path top = std::filesystem::path(CC_BINARY_DIR) / "command_line_device";
    // An identifier left by an earlier test run would hide a failure to create one, so both data
    // folders start empty.
    std::filesystem::remove_all(top);
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The value is copied because setenv may invalidate the pointer from getenv. The pointer
    // itself is used later only to tell an unset variable from an empty one.
    const std::string oldXdg = xdg ? xdg : "";
    auto deviceIn = [&](const std::string& folder) {
        // A folder that already exists is left as it is, so the second call for "one" finds what
        // the first run stored there.
        std::filesystem::create_directories(top / folder);
        ::setenv("XDG_DATA_HOME", (top / folder).c_str(), 1);
        ProgramRun run = RunProgram("--headless --frames 1 --trace -", false);
        EXPECT_EQ(run.status, 0) << run.output;
        auto events = ParseTrace(run.output);
        // A missing event or a missing "device" gives a null value, which the is_string check
        // below turns into a failure.
        return events.empty() ? nlohmann::json() : events.front().value("device", nlohmann::json());
    };
    // The initialisers run from left to right, so the run that creates the identifier in "one"
    // comes before the run that has to find it.
    nlohmann::json first = deviceIn("one"), again = deviceIn("one"), fresh = deviceIn("two");
    // The environment belongs to the whole test process, so it is restored before the first
    // ASSERT, which could leave the test early.
    if (xdg) ::setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");

    ASSERT_TRUE(first.is_string());
    EXPECT_EQ(first.get<std::string>().size(), 36u) << first;
    EXPECT_EQ(again, first) << "a second run finds the kept identifier";
    EXPECT_NE(fresh, first) << "another data folder is another installation";
    std::ifstream kept(top / "one" / "cabinet-catch" / "device-id");
    std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    // The file must hold the identifier and nothing else; even a trailing newline would fail this.
    EXPECT_EQ(text, first.get<std::string>());
}

// A window on the display the tests run under (scripts/test-window gives them a virtual X
// server, whose OpenGL is a software rasteriser): the start event names the renderer chosen and
// why, the video event what drew and with what rasteriser, and a first-frame event the time
// from the program's start to its first frame shown.
// A real display; in a sanitizer build, leaks are not looked for in these runs: the system's
// display libraries (D-Bus, a dlclosed OpenGL driver) keep allocations past the exit. The
// headless runs above look for the game's own.
constexpr const char* kWindowEnvironment =
    "-u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\"";

TEST(WindowRun, TheStartEventNamesTheRendererChosenAndWhy) {
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY counts as none. The test is skipped, not failed, on a machine without a
    // display.
    if (!display || !*display) GTEST_SKIP() << "no display";
    struct Case {
        std::string renderer;
        std::string chosen;
        std::string reasonHas;
        std::string drawnBy;
    };
    // The accelerated case has to come first, because the auto case depends on the rasteriser it
    // reports.
    const Case cases[] = {
        {"accelerated", "accelerated", "asked for: accelerated", "opengl"},
        {"auto", "software", "auto: ", "software"},  // unless OpenGL draws on a GPU (below)
        {"software", "software", "asked for: software", "software"},
    };
    std::string rasteriser;  // what OpenGL draws with, from the accelerated run
    // Each case is copied because the expectations of the auto case may be changed below.
    for (Case c : cases) {
        // If OpenGL turns out to draw on a GPU, auto is expected to choose it; with a software
        // rasteriser the table's "software" stands. An empty name means nothing was learned, and
        // the table stands then too.
        if (c.renderer == "auto" && !rasteriser.empty() && !engine::IsSoftwareRasteriser(rasteriser)) {
            c.chosen = "accelerated";
            c.drawnBy = "opengl";
        }
        // With vsync off, the three frames do not wait for the display's refresh.
        ProgramRun run = RunProgram("--frames 3 --vsync off --size 480x270 --renderer " + c.renderer + " --trace -",
                                    false, kWindowEnvironment);
        ASSERT_EQ(run.status, 0) << c.renderer;
        auto events = ParseTrace(run.output);
        ASSERT_GE(events.size(), 3u) << c.renderer;
        const auto& start = events[0];
        EXPECT_EQ(start["renderer"], c.chosen) << c.renderer;
        EXPECT_THAT(start["rendererReason"].get<std::string>(), ::testing::HasSubstr(c.reasonHas)) << c.renderer;
        ASSERT_EQ(events[1]["ev"], "video");
        EXPECT_EQ(events[1]["driver"], "x11");
        // Only the beginning of the name is compared, so SDL's "opengles2" would pass for "opengl"
        // as well.
        EXPECT_EQ(events[1]["renderer"].get<std::string>().rfind(c.drawnBy, 0), 0u) << events[1].dump();
        if (c.renderer == "accelerated") {
            rasteriser = events[1]["rasteriser"].get<std::string>();
            EXPECT_FALSE(rasteriser.empty());
            // The reason must name the rasteriser that the video event reports, so the two events
            // cannot disagree about what draws.
            EXPECT_THAT(start["rendererReason"].get<std::string>(), ::testing::HasSubstr(rasteriser));
        }
        int firstFrames = 0;
        for (const auto& e : events)
            if (e["ev"] == "first-frame") {
                ++firstFrames;
                EXPECT_EQ(e["f"], 1);
                EXPECT_GT(e["ms"].get<double>(), 0.0);
            }
        // The event must come exactly once in a run, whichever renderer draws, although three
        // frames are shown.
        EXPECT_EQ(firstFrames, 1) << c.renderer;
    }
}

}  // namespace
