// The game's content rules: the shipped content passes them, and a broken fixture root gets one
// line per fault, naming the file, also through the engine's checker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/content_check.h"
#include "engine/assets/resource_store.h"
#include "engine/assets/scene_files.h"
#include "engine/log/log.h"
#include "game/content_rules.h"
#include "game/module.h"

namespace {

// The macro must expand to a string literal, since the path is formed by joining adjacent
// literals.
const std::filesystem::path kBroken = CC_TEST_DATA_DIR "/resources/broken";
// Scenes are handed to the checker as a directory, apart from the resource roots, so the broken
// scenes have a folder of their own.
const std::filesystem::path kBrokenScenes = CC_TEST_DATA_DIR "/resources/broken-scenes";

// The resource store and the log are shared by the whole process, so whatever a test changes in
// them has to be put back before the next one.
class ContentRules : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        RegisterGameplayModule();
    }
    // Resetting the roots alone would not drop what was already loaded from the broken root;
    // clearing the cache as well keeps it out of later tests.
    void TearDown() override {
        engine::ResourceStore::Instance().ResetRoots();
        engine::ResourceStore::Instance().ClearCache();
        engine::Log::SetEchoToStderr(true);
    }
};

// Puts one problem on each line for the failure messages; an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (auto& l : lines) all += l + "\n";
    return all;
}

TEST_F(ContentRules, TheShippedContentMeetsTheGamesRules) {
    // Set here as well as in TearDown, so the result does not depend on which roots were in use
    // before this test.
    engine::ResourceStore::Instance().ResetRoots();
    std::vector<std::string> problems = CheckGameContent(engine::SceneFiles::BuiltInDirectory());
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST_F(ContentRules, EachFaultOfABrokenRootIsReportedWithItsFile) {
    engine::ResourceStore::Instance().SetRoots({kBroken});
    std::vector<std::string> problems = CheckGameContent(kBrokenScenes);

    // (file, what) pairs that must appear together on one line.
    const std::pair<const char*, const char*> expected[] = {
        {"Level_1.json", "the time limit must be positive"},
        {"Level_1.json", "the mistake limit (MistakeLimit) must be 1 or more, is -1"},
        {"Level_1.json", "the needed count (NeedGirlCount) must be 1 or more, is 0"},
        {"Level_1.json", "no dialog line"},
        {"Level_1.json", "_camera names no camera"},
        {"Level_1.json", "no direct child \"Background\""},
        {"Level_1.json", "no cabinet"},
        {"Level_1.json", "at least two target points"},
        {"Level_3.json", "without gaps: found 3 where 2 is due"},
        {"Level_3_again.json", "level number 3 is taken by"},
        {"Scenery.json", "the root has no Level component"},
        {"Plain.json", "the root has no engine.Animator"},
        {"Plain.json", "the root has no engine.SpriteRenderer"},
        {"Plain.json", "the root has no engine.AudioSource"},
        {"OpenBox.json", "no child \"BoxSp\""},
        {"Panel-Failure.json", "\"Image-Failure1\" has no engine.Image"},
        {"Panel-Failure.json", "no child \"Image-Failure2\""},
        {"Panel-Failure.json", "no button named \"Button-RestartGame\""},
        {"UIPanels/Panel-Level", "the screen's template is missing"},
        {"Start.json", "\"CustomCanvas/Panel/LoopDialog/Button_No\" is missing"},
        {"Start.json", "has no \"CustomCanvas/Panel/RewardDialog\""},
    };
    // Looks for each pair among all the lines, in no set order. Both parts must be in the same
    // line: a file named in one problem and the fault text in another do not count. Problems
    // beyond the expected ones do not fail the test.
    for (auto& [file, what] : expected) {
        bool found = false;
        for (auto& p : problems)
            found = found || (p.find(file) != std::string::npos && p.find(what) != std::string::npos);
        EXPECT_TRUE(found) << file << ": " << what << "\nnot among:\n" << Joined(problems);
    }
    // A line break inside a problem would make one fault read as two when the list is printed.
    for (auto& p : problems) EXPECT_EQ(p.find('\n'), std::string::npos) << p;
}

TEST_F(ContentRules, TheEnginesCheckerRunsTheGamesRules) {
    RegisterGameContentRules(kBrokenScenes);
    RegisterGameContentRules(kBrokenScenes);  // once only
    // Set after the rules are registered: the broken level is found only because the rules read
    // the roots when the checker runs.
    engine::ResourceStore::Instance().SetRoots({kBroken});
    std::vector<std::string> problems = engine::ContentCheck::Run(kBrokenScenes);
    int cabinetLines = 0;
    for (auto& p : problems) cabinetLines += p.find("Level_1.json: level 1: no cabinet") != std::string::npos;
    // Zero would mean the game's rules did not run, and two that the second registration added
    // them again.
    EXPECT_EQ(cabinetLines, 1) << Joined(problems);
}

}  // namespace
