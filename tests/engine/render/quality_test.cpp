// Quality levels: stepping stops at the ends, a program's own list, a refused empty list, and the
// texture filter each level asks SDL for.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "engine/log/log.h"
#include "engine/render/quality.h"

namespace {

using engine::Quality;

// Quality is used only through static calls, so its level and list are shared by all tests in the
// process. Resetting on both sides keeps a one-name list or a lowered level from leaking into the
// next test.
class QualityTest : public ::testing::Test {
protected:
    void SetUp() override { Quality::Reset(); }
    void TearDown() override { Quality::Reset(); }
    // SDL_GetHint gives null for a hint nobody has set, and a std::string cannot be built from
    // null, so call this only after Quality has set a level.
    static std::string Filter() { return SDL_GetHint(SDL_HINT_RENDER_SCALE_QUALITY); }
};

TEST_F(QualityTest, StepsBetweenTheEndsAndPicksTheFilter) {
    EXPECT_EQ(Quality::LevelName(), "High");
    EXPECT_TRUE(Quality::IsHighest());
    Quality::IncreaseLevel();
    EXPECT_EQ(Quality::Level(), 2) << "no level above the highest";

    struct Step {
        void (*act)();
        int level;
        const char* name;
        const char* filter;
    };
    // The rows run in order on one shared level: from 2 down to 1, 0 and 0 again at the stop, then
    // up to 1 and 2. A row cannot be moved alone.
    const Step steps[] = {
        {Quality::DecreaseLevel, 1, "Medium", "linear"}, {Quality::DecreaseLevel, 0, "Low", "nearest"},
        {Quality::DecreaseLevel, 0, "Low", "nearest"},   {Quality::IncreaseLevel, 1, "Medium", "linear"},
        {Quality::IncreaseLevel, 2, "High", "best"},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(Quality::Level(), s.level);
        EXPECT_EQ(Quality::LevelName(), s.name);
        EXPECT_EQ(Filter(), s.filter) << s.name;
    }
    // Levels out of range are pulled to the nearest end: -5 gives 0, and 99 gives 2, the last of
    // three.
    Quality::SetLevel(-5);
    EXPECT_EQ(Quality::Level(), 0);
    Quality::SetLevel(99);
    EXPECT_EQ(Quality::Level(), 2);
}

TEST_F(QualityTest, OwnListsAndTheRefusedEmptyList) {
    // Level 3 lies past a list of one name, so it ends up at 0.
    Quality::SetNames({"Only"}, 3);
    EXPECT_EQ(Quality::Level(), 0);
    EXPECT_TRUE(Quality::IsLowest());
    EXPECT_TRUE(Quality::IsHighest()) << "a single level is both ends";
    EXPECT_EQ(Filter(), "nearest") << "the lowest end decides";

    std::string error;
    engine::Log::SetEchoToStderr(false);
    // The handler writes to error by reference, so error is declared first and outlives sub.
    auto sub = engine::Log::Subscribe([&](const engine::LogMessage& m) { error = m.text; });
    Quality::SetNames({}, 0);
    engine::Log::SetEchoToStderr(true);
    EXPECT_NE(error.find("empty"), std::string::npos) << error;
    EXPECT_EQ(Quality::Names().size(), 1u) << "the list stays as it was";
    EXPECT_EQ(Quality::LevelName(), "Only");
}

}  // namespace
