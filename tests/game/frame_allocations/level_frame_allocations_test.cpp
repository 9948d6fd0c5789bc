// The level frame allocates nothing: a level in play with its HUD, dialog lines being scheduled,
// typed and replaced, the player stepping between cabinets and capturing girls right and wrong
// (each pulled in, judged, answered by the HUD's flourish and the cabinet's animation), counted
// by the replaced global operator new of bench/support/alloc_counter.cpp. Drawing is not part of
// this program (it has no render system).
#include <gtest/gtest.h>

#include <cstdint>

#include "support/alloc_counter.h"
#include "tests/game/screens/screens_fixture.h"

namespace screens_test {
namespace {

class LevelFrameAllocations : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        engine::Log::SetEnabled(false);  // as in play: the advertising front switches it off
        SuccessCondition& goal = CurLevel().LevelData.SuccessCondition;
        goal.TimeLimit = 1e7f;
        goal.NeedGirlCount = 1000000;
        goal.MistakeLimit = 1000000;
    }
    void TearDown() override {
        engine::Log::SetEnabled(true);
        ScreensTest::TearDown();
    }

    // `frames` frames of 0.1 s in which the player steps along the row and back and presses
    // capture every half second.
    void Play(int frames) {
        for (int i = 0; i < frames; ++i) {
            if (i % 5 == 0) Levels().Btn_Capture();
            if (i % 40 == 10) Levels().Btn_Left();
            if (i % 40 == 30) Levels().Btn_Right();
            RunFrames();
        }
    }
};

TEST_F(LevelFrameAllocations, PlayingALevelAllocatesNothingOnceEveryPartHasRunOnce) {
    Play(600);  // every cabinet opened, lines of every length typed, every flourish played
    const int judgedBefore = CurLevel().CorrectCur() + CurLevel().MistakeCur();
    uint64_t allocations = 0;
    {
        bench::AllocationWatch watch;  // CC_ALLOC_BACKTRACE=1 shows where any comes from
        const uint64_t before = bench::AllocationCount();
        Play(1200);  // two minutes of play: about 17 dialog lines
        allocations = bench::AllocationCount() - before;
    }
    const int judged = CurLevel().CorrectCur() + CurLevel().MistakeCur() - judgedBefore;
    ASSERT_GT(judged, 5) << "the run must capture girls to show anything";
    ASSERT_EQ(CurLevel().GetLevelState(), LevelState::ACTING);
    EXPECT_EQ(allocations, 0u) << "heap allocations in 1,200 frames of play with " << judged << " girls judged";
}

}  // namespace
}  // namespace screens_test
