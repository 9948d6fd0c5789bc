// tools/check_layers.py: the real tree passes, and on a small made-up tree it fails on each kind
// of wrong include (an upward include between layers, an engine folder cycle not allowed) while
// the allowed scene <-> tasks cycle and downward includes pass.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "tools/command_run.h"

namespace {

namespace fs = std::filesystem;

using CheckRun = tools_test::CommandRun;

// Runs the checker on `root` and gives its exit status and its output, errors included, so that a
// failing check can show both.
CheckRun CheckLayers(const fs::path& root) {
    std::string command = "python3 '" + (fs::path(CC_SOURCE_DIR) / "tools" / "check_layers.py").string() + "' '" +
                          root.string() + "' 2>&1";
    return tools_test::RunCommand(command);
}

// A throwaway source tree: each file is written with the given includes.
class FakeTree {
public:
    // The path is the same for each tree of this process, so only one may exist at a time: a
    // second one would empty the first.
    FakeTree() : m_root(fs::temp_directory_path() / ("cc_layers_" + std::to_string(getpid()))) {
        fs::remove_all(m_root);
    }
    ~FakeTree() { fs::remove_all(m_root); }

    // Include number n lands on line n of the file, which is what the ":1" in the expected
    // messages refers to. The named headers need not exist in the tree. The stream closes on
    // return, before the checker can read the file.
    void File(const std::string& path, const std::vector<std::string>& includes) {
        fs::create_directories((m_root / path).parent_path());
        std::ofstream out(m_root / path);
        for (const std::string& include : includes) out << "#include \"" << include << "\"\n";
    }
    const fs::path& Root() const { return m_root; }

private:
    fs::path m_root;
};

TEST(CheckLayers, TheRepositoryPasses) {
    CheckRun run = CheckLayers(CC_SOURCE_DIR);
    EXPECT_EQ(run.status, 0) << run.output;
}

// The includes run down from app through game and basic to engine. The cycle is one of folders,
// not of files: scene/component.h includes tasks/task.h, which includes scene/object.h.
TEST(CheckLayers, DownwardIncludesAndTheAllowedCyclePass) {
    FakeTree tree;
    tree.File("app/main.cpp", {"game/module.h", "basic/module.h", "engine/scene/world.h"});
    tree.File("game/module.h", {"basic/ui/ui_panel.h"});
    tree.File("basic/ui/ui_panel.h", {"engine/scene/component.h"});
    tree.File("engine/scene/component.h", {"engine/tasks/task.h", "engine/log/log.h"});
    tree.File("engine/tasks/task.h", {"engine/scene/object.h"});
    CheckRun run = CheckLayers(tree.Root());
    EXPECT_EQ(run.status, 0) << run.output;
    // An allowed cycle is still mentioned in the output, so this also shows that the checker saw
    // it.
    EXPECT_NE(run.output.find("scene <-> tasks"), std::string::npos) << run.output;
}

TEST(CheckLayers, EachWrongIncludeFailsAndIsNamed) {
    struct Case {
        std::string file, include, expected;
    };
    const std::vector<Case> cases = {
        {"game/level.cpp", "app/options.h", "game/level.cpp:1: game/ must not include app/options.h"},
        {"basic/core/manager.h", "game/module.h", "basic/core/manager.h:1: basic/ must not include game/module.h"},
        {"engine/ui/button.h", "basic/ui/ui_panel.h", "engine/ui/button.h:1: engine/ must not include basic/"},
        {"engine/ui/text.cpp", "game/module.h", "engine/ui/text.cpp:1: engine/ must not include game/"},
    };
    for (const Case& c : cases) {
        // A fresh tree for each case, so that only its own wrong include can make the check fail.
        FakeTree tree;
        tree.File(c.file, {c.include});
        CheckRun run = CheckLayers(tree.Root());
        EXPECT_EQ(run.status, 1) << c.file << " including " << c.include << "\n" << run.output;
        // An uncaught Python exception also exits with 1, so it is this text that shows the check
        // failed for the right reason.
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
    }
}

// The three files make a ring of folders, log to automation to ui and back to log, though no file
// includes itself through the others.
TEST(CheckLayers, AnEngineFolderCycleNotAllowedFailsWithItsEdges) {
    FakeTree tree;
    tree.File("engine/log/log.cpp", {"engine/automation/trace.h"});
    tree.File("engine/automation/trace.cpp", {"engine/ui/button.h"});
    tree.File("engine/ui/button.cpp", {"engine/log/log.h"});
    CheckRun run = CheckLayers(tree.Root());
    EXPECT_EQ(run.status, 1) << run.output;
    // The folders are named in alphabetical order, not in the order of the includes.
    EXPECT_NE(run.output.find("engine folder cycle not allowed: automation <-> log <-> ui"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("engine/log/log.cpp:1 includes engine/automation/trace.h"), std::string::npos)
        << run.output;
}

}  // namespace
