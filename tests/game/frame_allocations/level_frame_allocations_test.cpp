// The level frame allocates nothing: a level in play with its HUD, dialog lines being scheduled,
// typed and replaced, the player stepping between cabinets and capturing girls right and wrong
// (each pulled in, judged, answered by the HUD's flourish and the cabinet's animation), counted
// by the replaced global operator new of bench/support/alloc_counter.cpp. The first test runs
// the frames without drawing; the second draws each of them on a headless output too (the
// world's camera and the HUD's canvas, its clock, counters and typed lines changing).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/render_system.h"
#include "engine/render/video_output.h"
#include "engine/ui/canvas_pass.h"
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
            for (Followed& f : followed_) f.Watch();
        }
    }

    // The heap allocations of `frames` frames of play, once every part has run for 600 frames
    // (every cabinet opened, lines of every length typed, every flourish played).
    uint64_t CountedPlay(int frames) {
        Play(600);
        judgedBefore_ = Judged();
        followed_[0].text = Hud("Slider-TimeLimit/Text-TimeLimit").GetComponent<engine::Text>();
        followed_[1].text = Hud("Slider-TaskCompleted/Text-TaskCompleted").GetComponent<engine::Text>();
        followed_[2].text = Hud("Window-Dialog/Text-Dialog").GetComponent<engine::Text>();
        for (Followed& f : followed_) f.last.reserve(256);
        bench::AllocationWatch watch;  // CC_ALLOC_BACKTRACE=1 shows where any comes from
        const uint64_t before = bench::AllocationCount();
        Play(frames);
        return bench::AllocationCount() - before;
    }
    int JudgedSinceCount() { return Judged() - judgedBefore_; }

    // How often the HUD's clock, count of right girls and dialog text changed between two
    // counted frames.
    int ClockChanges() const { return followed_[0].changes; }
    int CounterChanges() const { return followed_[1].changes; }
    int DialogChanges() const { return followed_[2].changes; }

private:
    int Judged() { return CurLevel().CorrectCur() + CurLevel().MistakeCur(); }

    // A text compared with its last value in storage kept from frame to frame, so that watching
    // allocates nothing.
    struct Followed {
        engine::Text* text = nullptr;
        std::string last;
        int changes = 0;
        void Watch() {
            if (!text || text->text == last) return;
            ++changes;
            last.assign(text->text);
        }
    };

    int judgedBefore_ = 0;
    Followed followed_[3];
};

TEST_F(LevelFrameAllocations, PlayingALevelAllocatesNothingOnceEveryPartHasRunOnce) {
    const uint64_t allocations = CountedPlay(1200);  // two minutes of play: about 17 dialog lines
    const int judged = JudgedSinceCount();
    ASSERT_GT(judged, 5) << "the run must capture girls to show anything";
    ASSERT_EQ(CurLevel().GetLevelState(), LevelState::ACTING);
    EXPECT_EQ(allocations, 0u) << "heap allocations in 1,200 frames of play with " << judged << " girls judged";
}

// The same play, drawn: the texture cache meets the pictures of each changed text (a digit's
// tinted glyph not drawn for a while is freed and made again) and of each typed character.
class DrawnLevelFrameAllocations : public LevelFrameAllocations {
protected:
    void SetUp() override {
        LevelFrameAllocations::SetUp();
        render_ = std::make_unique<engine::RenderSystem>(world, *video_);  // the world is made in SetUp
        engine::AddCanvasPass(*render_);
    }
    void TearDown() override {
        render_.reset();  // its hooks go before the world
        LevelFrameAllocations::TearDown();
    }

    std::unique_ptr<engine::VideoOutput> video_ = engine::VideoOutput::OpenHeadless(960, 540);
    std::unique_ptr<engine::RenderSystem> render_;
};

TEST_F(DrawnLevelFrameAllocations, DrawingTheHudsChangingTextsAndTypedLinesAllocatesNothing) {
    const uint64_t allocations = CountedPlay(1200);
    ASSERT_GE(ClockChanges(), 100) << "the clock's text changes every second";
    ASSERT_GE(CounterChanges(), 2) << "the count of right girls must change to show its new digits";
    ASSERT_GE(DialogChanges(), 50) << "dialog lines must be typed";
    ASSERT_GT(video_->Textures().Size(), 0u) << "the frames must be drawn";
    ASSERT_EQ(CurLevel().GetLevelState(), LevelState::ACTING);
    EXPECT_EQ(allocations, 0u) << "heap allocations in 1,200 drawn frames of play: the clock changed " << ClockChanges()
                               << " times, the count of right girls " << CounterChanges() << ", the dialog text "
                               << DialogChanges();
}

}  // namespace
}  // namespace screens_test
