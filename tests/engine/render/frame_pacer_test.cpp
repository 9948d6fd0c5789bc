// Paced presents on a hand-driven clock: frames begin one interval apart, the drawing time is
// taken from the wait, and a frame slower than an interval starts the ticks again instead of
// leaving a debt that later frames would rush to pay.
#include <gtest/gtest.h>

#include "engine/render/frame_pacer.h"

namespace {

TEST(FramePacer, WaitsOutTheRestOfEachInterval) {
    engine::FramePacer pacer(0.010);
    struct Step {
        double presentedAt;
        double wait;
    };
    const Step steps[] = {
        {1.000, 0.000},  // the first present: the next frame begins at once, on the tick 1.000
        {1.003, 0.007},  // drawn in 3 ms: the next begins at 1.010
        {1.010, 0.010},  // drawn at once: at 1.020
        {1.029, 0.001},  // drawn in 9 ms: at 1.030
        {1.041, 0.000},  // 11 ms, more than an interval: at once, and the ticks start again here
        {1.044, 0.007},  // keeping to the new start: at 1.051
        {1.090, 0.000},  // 39 ms: again at once, not four frames in a rush
        {1.091, 0.009},
    };
    for (const Step& s : steps)
        EXPECT_NEAR(pacer.Wait(s.presentedAt), s.wait, 1e-9) << "presented at " << s.presentedAt;
}

}  // namespace
