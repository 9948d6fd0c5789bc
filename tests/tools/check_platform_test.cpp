// tools/check_platform.py, the check that code outside engine/platform reaches the system only
// through it: each kind of finding in a small tree of its own, what comments and engine/platform
// may say, and the shipped tree passing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/command_run.h"

namespace {

namespace fs = std::filesystem;

using CheckRun = tools_test::CommandRun;

CheckRun Check(const fs::path& root) {
    std::string command = "python3 '" CC_SOURCE_DIR "/tools/check_platform.py' --root '" + root.string() + "' 2>&1";
    return tools_test::RunCommand(command);
}

// A tree with one file at `rel` holding `code`.
fs::path TreeWith(const std::string& rel, const std::string& code) {
    static int counter = 0;
    fs::path root = fs::temp_directory_path() /
                    ("cc-check-platform-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(root);
    fs::create_directories((root / rel).parent_path());
    std::ofstream(root / rel) << code;
    return root;
}

TEST(CheckPlatform, FindsEveryWayOfReachingTheSystemOutsideThePlatformLayer) {
    struct Case {
        const char* file;
        const char* code;
        const char* finding;  // "" when the tree is clean
    } cases[] = {
        {"engine/assets/a.cpp", "#include <filesystem>\n", "engine/assets/a.cpp:1: uses std::filesystem"},
        {"basic/x.h", "int f();\nnamespace fs = std::filesystem;\n", "basic/x.h:2: uses std::filesystem"},
        {"game/g.cpp", "auto p = \"/proc/cpuinfo\";\n", "game/g.cpp:1: names the system path \"/proc/cpuinfo\""},
        {"game/g.cpp", "auto p = R\"(/etc/os-release)\";\n", "names the system path \"/etc/os-release\""},
        {"basic/d.cpp", "const char* h = std::getenv(\"HOME\");\n", "basic/d.cpp:1: reads $HOME"},
        {"engine/s.cpp", "auto x = getenv(\"XDG_DATA_HOME\");\n", "reads $XDG_DATA_HOME"},
        {"app/main.cpp", "AddRoot(CC_COOKED_ROOT);\n", "app/main.cpp:1: uses a folder of the build"},
        // Not findings: comments, a path-like text that is no system path, other variables, and
        // the platform layer itself.
        {"engine/c.cpp", "// std::filesystem and \"/proc\" in a comment\n/* #include <filesystem> */\n", ""},
        {"engine/c.cpp", "auto a = \"Resources/Girls\"; auto b = \"std::filesystem\"; auto d = \"/\";\n", ""},
        {"engine/c.cpp", "auto v = std::getenv(\"SDL_AUDIODRIVER\");\n", ""},
        {"engine/platform/files.cpp", "#include <filesystem>\nauto p = \"/proc\"; auto h = getenv(\"HOME\");\n", ""},
    };
    for (const auto& c : cases) {
        fs::path root = TreeWith(c.file, c.code);
        CheckRun run = Check(root);
        if (*c.finding) {
            EXPECT_EQ(run.status, 1) << c.code;
            EXPECT_NE(run.output.find(c.finding), std::string::npos)
                << "wanted: " << c.finding << "\ngot: " << run.output;
        } else {
            EXPECT_EQ(run.status, 0) << c.code << "\n" << run.output;
        }
        fs::remove_all(root);
    }
}

TEST(CheckPlatform, TheShippedTreeIsClean) {
    CheckRun run = Check(CC_SOURCE_DIR);
    EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace
