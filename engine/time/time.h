// Frame time, as the frame loop advances it. Process-wide, read anywhere on the main thread.
//
// - UnscaledDeltaTime: seconds since the previous frame, capped at MaximumDeltaTime so that a
//   hitch (a breakpoint, a slow load) never moves anything further than one long frame.
// - DeltaTime: UnscaledDeltaTime × TimeScale. A time scale of 0 stops scaled time.
// - RealtimeSinceStartup: the clock's own reading, uncapped.
// Writing the time scale records a "timescale" trace event.
#pragma once

namespace engine {

class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static double ScaledTime();    // sum of DeltaTime
    static double UnscaledTime();  // sum of UnscaledDeltaTime
    static double RealtimeSinceStartup();
    static long long FrameCount();  // frames begun so far; 0 before the first

    static float TimeScale();
    static void SetTimeScale(float scale);  // negative or non-finite values are taken as 0

    static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);

    // Called by the frame loop with the clock's reading at the start of a frame.
    static void BeginFrame(double clockSeconds);
    // Back to the state before the first frame (time scale 1); for a new world.
    static void Reset();
};

}  // namespace engine
