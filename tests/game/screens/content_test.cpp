// The content checker knows the sounds and pictures the screens and the level use by path.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/resource_store.h"
#include "engine/assets/scene_files.h"
#include "engine/log/log.h"
#include "game/content_rules.h"
#include "game/module.h"

namespace {

// The store is pointed at an empty folder, so every lookup by path fails and each path the checker
// knows must come back as a problem line. The scenes are still read from their built-in directory.
TEST(ScreensContentTest, EverySoundAndPictureUsedByPathIsChecked) {
    engine::Log::SetEchoToStderr(false);
    RegisterGameplayModule();
    const auto empty = std::filesystem::path(::testing::TempDir()) / "screens-empty-root";
    std::filesystem::create_directories(empty);
    engine::ResourceStore::Instance().SetRoots({empty});
    std::vector<std::string> problems = CheckGameContent(engine::SceneFiles::BuiltInDirectory());
    // Put back before the expectations, because the store is shared by the whole process and later
    // tests need the built-in root.
    engine::ResourceStore::Instance().ResetRoots();
    engine::Log::SetEchoToStderr(true);
    // Each line must match a reported problem in full. Other problems in the list are allowed,
    // since an empty root leaves more than these five missing.
    for (const char* line : {"Musics/Correct: the sound is missing", "Musics/Tick: the sound is missing",
                             "Musics/AllClear: the sound is missing", "Musics/Click: the sound is missing",
                             "Sprites/UI/button_home_wide: the all-clear screen's picture is missing"})
        EXPECT_NE(std::find(problems.begin(), problems.end(), line), problems.end()) << line;
}

}  // namespace
