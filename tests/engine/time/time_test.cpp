// Frame time: the cap on one frame's time, the time scale, and the running sums.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/time/clock.h"
#include "engine/time/time.h"

namespace {

// Feeds clock readings to the static frame time and checks the deltas and sums it derives from
// them. BeginFrame takes the clock's absolute time, not a delta: each frame's length is the
// difference from the previous reading, or from zero for the first frame, then capped and scaled.
// Since this state is shared by the whole process, it is reset on both sides of each test. The
// last test checks the fixed-step clock by itself.
class TimeTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Time::Reset(); }
    void TearDown() override { engine::Time::Reset(); }
};

TEST_F(TimeTest, HitchIsCappedByMaximumDeltaTimeButRealTimeIsNot) {
    engine::Time::SetMaximumDeltaTime(0.25f);
    engine::Time::BeginFrame(0.1);
    EXPECT_FLOAT_EQ(engine::Time::UnscaledDeltaTime(), 0.1f);
    engine::Time::BeginFrame(2.1);  // a two-second hitch
    EXPECT_FLOAT_EQ(engine::Time::UnscaledDeltaTime(), 0.25f);
    EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 0.25f);
    EXPECT_DOUBLE_EQ(engine::Time::RealtimeSinceStartup(), 2.1);
    // The sum adds the capped deltas, 0.1 + 0.25 = 0.35, and so falls behind the real 2.1.
    EXPECT_NEAR(engine::Time::UnscaledTime(), 0.35, 1e-6);
    EXPECT_EQ(engine::Time::FrameCount(), 2);
}

TEST_F(TimeTest, TimeScaleScalesOnlyTheScaledTime) {
    engine::FixedStepClock clock(0.1);
    engine::Time::SetTimeScale(0.5f);
    engine::Time::BeginFrame(clock.Tick());
    EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(engine::Time::UnscaledDeltaTime(), 0.1f);
    engine::Time::SetTimeScale(0.0f);
    engine::Time::BeginFrame(clock.Tick());
    EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 0.0f);
    // The first frame added 0.1 * 0.5 = 0.05 and the second 0.1 * 0 = 0, while the unscaled sum
    // took 0.1 twice.
    EXPECT_NEAR(engine::Time::ScaledTime(), 0.05, 1e-6);
    EXPECT_NEAR(engine::Time::UnscaledTime(), 0.2, 1e-6);
}

TEST_F(TimeTest, InvalidValuesAreRefused) {
    struct Case {
        float scale;
        float expected;
    };
    // A negative scale turns into 0 and does not keep the 1 in force after the reset; NaN and
    // infinity leave 0 as well.
    for (Case c : {Case{-1.0f, 0.0f}, Case{std::numeric_limits<float>::quiet_NaN(), 0.0f},
                   Case{std::numeric_limits<float>::infinity(), 0.0f}, Case{3.0f, 3.0f}}) {
        engine::Time::SetTimeScale(c.scale);
        EXPECT_EQ(engine::Time::TimeScale(), c.expected) << "scale " << c.scale;
    }
    engine::Time::SetMaximumDeltaTime(0.5f);
    // A refused maximum, unlike a negative scale, leaves the earlier value standing. A maximum of
    // 0 would cap each frame to no time at all.
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        engine::Time::SetMaximumDeltaTime(bad);
        EXPECT_EQ(engine::Time::MaximumDeltaTime(), 0.5f) << "maximum " << bad;
    }
}

TEST_F(TimeTest, ClockGoingBackwardsGivesAZeroFrame) {
    engine::Time::BeginFrame(1.0);
    engine::Time::BeginFrame(0.5);
    EXPECT_EQ(engine::Time::UnscaledDeltaTime(), 0.0f);
}

TEST_F(TimeTest, ResetReturnsToBeforeTheFirstFrame) {
    engine::Time::SetTimeScale(0.0f);
    engine::Time::BeginFrame(0.3);
    engine::Time::Reset();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(engine::Time::FrameCount(), 0);
    EXPECT_EQ(engine::Time::ScaledTime(), 0.0);
    // The last clock reading must be forgotten too: measured against the old 0.3, a reading of 0.1
    // would run backwards and give a zero frame.
    engine::Time::BeginFrame(0.1);
    EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 0.1f) << "a new clock starts from zero again";
}

TEST(FixedStepClock, AdvancesExactlyOneStepPerTick) {
    engine::FixedStepClock clock(1.0 / 30.0);
    double last = 0.0;
    for (int i = 1; i <= 90; ++i) last = clock.Tick();
    // 90 steps of 1/30 make 3. The comparison allows four units in the last place, so rounding
    // errors piling up from tick to tick could fail it.
    EXPECT_DOUBLE_EQ(last, 3.0);
}

}  // namespace
