// The game run from the assets folder an APK carries (the build lays it out with its index):
// every file is read by name and every folder listed from the index, as on a phone, and text is
// drawn with the font shipped inside it.
#include <gmock/gmock.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/acceptance/game_run.h"

namespace acceptance {
namespace {

namespace fs = std::filesystem;

struct Checked {
    int status = -1;
    std::string output;
};

// A copy of the build's package, away from the source tree, for a test to change.
fs::path CopyOfPackage(const std::string& name) {
    fs::path copy = fs::path(::testing::TempDir()) / ("package-" + name);
    fs::remove_all(copy);
    fs::copy(CC_PACKAGE_DIR, copy, fs::copy_options::recursive);
    return copy;
}

Checked RunChecked(const std::string& args) {
    fs::path out = fs::path(::testing::TempDir()) / "package-run.txt";
    std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" CC_BINARY_DIR "/bin/cabinet-catch' " + args +
                          " >'" + out.string() + "' 2>&1";
    int raw = std::system(command.c_str());
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
}

TEST(PackageTest, TheBotPlaysFromThePackageReadThroughItsIndex) {
    fs::path package = CopyOfPackage("play");
    ASSERT_TRUE(fs::is_regular_file(package / "assets.index"));
    ASSERT_TRUE(fs::is_regular_file(package / "Fonts/GameSans.ttf"));
    GameRun run = RunGame("package", "wait 3\nscreenshot {dir}/start.png\n",
                          {"--assets", package.string(), "--autoplay", "--seed", "1", "--seconds", "20"});
    EXPECT_THAT(run.LevelStory(), ::testing::IsSupersetOf({"enter 1", "SUCCESS 1", "exit 1", "enter 2"}));
    for (const auto& e : run.Of("log"))
        EXPECT_NE(e.value("level", ""), "error") << "a run from the package logs no error: " << e.dump();
    EXPECT_TRUE(fs::is_regular_file(run.dir / "start.png"));
}

TEST(PackageTest, TheContentOfThePackageIsWhatItsIndexLists) {
    fs::path package = CopyOfPackage("index");
    Checked whole = RunChecked("--check-content --assets '" + package.string() + "'");
    EXPECT_EQ(whole.status, 0) << whole.output;

    // Level 1 stays on disk, but a listing cannot find what the index leaves out.
    std::ifstream in(package / "assets.index");
    std::string kept, line;
    while (std::getline(in, line))
        if (line != "Resources/Levels/Level_1.json") kept += line + "\n";
    in.close();
    ASSERT_TRUE(fs::is_regular_file(package / "Resources/Levels/Level_1.json"));
    std::ofstream(package / "assets.index") << kept;
    Checked partial = RunChecked("--check-content --assets '" + package.string() + "'");
    EXPECT_EQ(partial.status, 1) << partial.output;
    EXPECT_THAT(partial.output, ::testing::HasSubstr("level numbers must run 1, 2, 3"));

    fs::remove(package / "assets.index");
    Checked none = RunChecked("--check-content --assets '" + package.string() + "'");
    EXPECT_EQ(none.status, 2) << "a package without an index is refused before anything runs";
    EXPECT_THAT(none.output, ::testing::HasSubstr("holds no assets.index"));
}

}  // namespace
}  // namespace acceptance
