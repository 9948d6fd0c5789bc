// What a level brings on screen belongs to it: its dialog lines show only while it is the
// level in play, and a level file that does not load is named on stderr while the start
// screen stays up.
#include <gmock/gmock.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "tests/acceptance/game_run.h"

namespace acceptance {
namespace {

// The dialog lines of every shipped level, by number.
std::map<int, std::set<std::string>> ShippedLines() {
    std::map<int, std::set<std::string>> lines;
    const auto folder = std::filesystem::path(CC_SOURCE_DIR) / "assets" / "Resources" / "Levels";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        auto level = nlohmann::json::parse(text.str(), nullptr, true, true);
        const auto& data = level["components"][0]["fields"]["LevelData"];
        for (const auto& line : data["DialogData"]["_dialogMsgs"]) lines[data["Number"]].insert(line);
    }
    return lines;
}

TEST(LevelContentTest, ADialogLineShowsOnlyWhileItsLevelIsInPlay) {
    const auto lines = ShippedLines();
    ASSERT_FALSE(lines.empty());
    // The bot wins each level in 7 to 13 s of play, about when its first line falls due: the
    // line of a level just won would arrive in the next one.
    for (const char* seed : {"1", "2", "3", "4"}) {
        SCOPED_TRACE(std::string("seed ") + seed);
        GameRun run = RunGame(std::string("dialog-") + seed, "", {"--autoplay", "--seed", seed, "--seconds", "60"});
        int current = 0;  // the level in play, 0 for none
        int shown = 0;
        for (const auto& e : run.trace) {
            const std::string ev = e.value("ev", "");
            if (ev == "level" && e.value("op", "") == "enter") current = e.value("number", 0);
            if (ev == "level" && e.value("op", "") == "exit") current = 0;
            if (ev != "msg" || e.value("name", "") != "DialogShow") continue;
            ++shown;
            const std::string line = e["args"][0];
            ASSERT_NE(current, 0) << "a line with no level in play, frame " << e["f"] << ": " << line;
            EXPECT_TRUE(lines.at(current).count(line))
                << "level " << current << " showed another level's line, frame " << e["f"] << ": " << line;
        }
        EXPECT_GT(shown, 0) << "no line was shown at all";
    }
}

TEST(LevelContentTest, AnUnloadableLevelIsNamedOnStderrAndTheStartScreenStays) {
    // Without --keep-log: the advertising front switches the engine log off, as in a release.
    GameRun run = RunGame("truncated-level", "wait 0.5\nclick Button-StartGame\nwait 0.5\nquit\n",
                          {"--seed", "1", "--resources", Resources("truncated").string()});
    std::ifstream in(run.dir / "out.txt");
    std::vector<std::string> named;
    for (std::string line; std::getline(in, line);)
        if (line.find("Levels/Level_1") != std::string::npos) named.push_back(line);
    ASSERT_EQ(named.size(), 1u) << ::testing::PrintToString(named);
    EXPECT_NE(named[0].find("error"), std::string::npos) << named[0];
    EXPECT_NE(named[0].find("cannot be loaded"), std::string::npos) << named[0];

    EXPECT_TRUE(run.LevelStory().empty()) << ::testing::PrintToString(run.LevelStory());
    auto panels = run.Of("panel");
    ASSERT_FALSE(panels.empty());
    EXPECT_EQ(panels.back()["stack"], nlohmann::json::array({"UIPanels/Panel-Start"}));
    EXPECT_EQ(run.Of("quit").back()["reason"], "script") << "the program went on to the end of the script";
}

}  // namespace
}  // namespace acceptance
