// The play demo's summary (tools/demo_summary.py): the levels won and lost, and why the run
// stopped, said in words a person reads.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The summary of a trace made of `lines`.
std::string Summary(const std::string& name, const std::string& lines) {
    // The name goes into the file name, so each case has its own trace.
    const fs::path trace = fs::path(::testing::TempDir()) / ("demo-summary-" + name + ".jsonl");
    // The temporary stream closes at the end of the statement, so the whole trace is on disk
    // before the script reads it.
    std::ofstream(trace) << lines;
    // Error output is joined to the rest, so a Python traceback shows up in the message of a
    // failing check.
    const std::string command = "python3 '" + (fs::path(CC_SOURCE_DIR) / "tools" / "demo_summary.py").string() + "' '" +
                                trace.string() + "' 2>&1";
    std::string out;
    // If the command cannot be started the text stays empty, and the caller's searches for the
    // expected words fail.
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

struct StopCase {
    const char* quit;  // the quit event, or "" for none
    const char* says;
};

TEST(DemoSummary, SaysWhyTheRunStoppedInWords) {
    const StopCase cases[] = {
        {R"({"f":1830,"t":61.0,"ev":"quit","reason":"seconds"})", "stopped: time up after 61 s"},
        {R"({"f":600,"t":10.0,"ev":"quit","reason":"frames"})", "stopped: frame limit reached after 600 frames"},
        {R"({"f":90,"t":3.0,"ev":"quit","reason":"script"})", "stopped: the script quit after 3 s"},
        {R"({"f":30,"t":1.0,"ev":"quit","reason":"exit"})", "stopped: the exit button after 1 s"},
        {"", "stopped: the trace ends without a quit (the program did not finish)"},
    };
    // One level won and one lost, the same in every case, so only the reason for stopping varies.
    const std::string levels = R"({"f":300,"t":10.0,"ev":"level","op":"state","number":1,"state":"SUCCESS"})"
                               "\n"
                               R"({"f":900,"t":30.0,"ev":"level","op":"state","number":2,"state":"FAILURE"})"
                               "\n";
    int i = 0;
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.says);
        // The case with an empty quit adds just a blank line, so its trace ends after the levels.
        std::string out = Summary(std::to_string(i++), levels + c.quit + "\n");
        EXPECT_NE(out.find("level 1: won at 10.0 s"), std::string::npos) << out;
        EXPECT_NE(out.find("level 2: lost at 30.0 s"), std::string::npos) << out;
        EXPECT_NE(out.find(std::string("1 won, 1 lost; 0 screenshot(s); ") + c.says), std::string::npos) << out;
        // The reason must be told with "stopped:"; a line with "ended:" is not wanted beside it.
        EXPECT_EQ(out.find("ended:"), std::string::npos) << out;
    }
}

}  // namespace
