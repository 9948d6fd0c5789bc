/*
 * Keeps one process-wide set of frame times that BeginFrame advances and the getters merely read,
 * so the times hold still for the whole of a frame. BeginFrame also stamps the trace, which gives
 * events written afterwards the number and time of that frame. A new time scale or maximum delta
 * changes no current value; it first counts in the next BeginFrame.
 */
#include "engine/time/time.h"

#include <algorithm>
#include <cmath>

#include "engine/trace/trace.h"

namespace engine {
namespace {

struct TimeState {
    float delta = 0.0f;
    float unscaledDelta = 0.0f;
    double scaledTime = 0.0;
    double unscaledTime = 0.0;
    double realtime = 0.0;
    double lastClock = 0.0;
    long long frames = 0;
    float timeScale = 1.0f;
    float maximumDelta = 1.0f / 3.0f;
};

TimeState& State() {
    static TimeState state;
    return state;
}

}  // namespace

float Time::DeltaTime() { return State().delta; }
float Time::UnscaledDeltaTime() { return State().unscaledDelta; }
double Time::ScaledTime() { return State().scaledTime; }
double Time::UnscaledTime() { return State().unscaledTime; }
double Time::RealtimeSinceStartup() { return State().realtime; }
long long Time::FrameCount() { return State().frames; }
float Time::TimeScale() { return State().timeScale; }
float Time::MaximumDeltaTime() { return State().maximumDelta; }

void Time::SetTimeScale(float scale) {
    State().timeScale = std::isfinite(scale) && scale > 0.0f ? scale : 0.0f;
    if (Trace::Enabled()) Trace::Write("timescale", {{"value", State().timeScale}});
}

void Time::SetMaximumDeltaTime(float seconds) {
    // A refused value leaves the previous cap in force.
    if (std::isfinite(seconds) && seconds > 0.0f) State().maximumDelta = seconds;
}

void Time::BeginFrame(double clockSeconds) {
    TimeState& s = State();
    // A clock that reads lower than last time counts as no time passed.
    double raw = std::max(0.0, clockSeconds - s.lastClock);
    s.lastClock = clockSeconds;
    s.realtime = clockSeconds;
    // With the cap at 1/3 and a time scale of 0.5, a gap of 2 s gives an unscaled delta of 0.333
    // and a delta of 0.167, while realtime moves on by the full 2 s.
    s.unscaledDelta = float(std::min(raw, double(s.maximumDelta)));
    s.delta = s.unscaledDelta * s.timeScale;
    s.unscaledTime += s.unscaledDelta;
    s.scaledTime += s.delta;
    ++s.frames;
    Trace::SetStamp(s.frames, s.unscaledTime);
}

void Time::Reset() {
    State() = TimeState{};
    Trace::SetStamp(0, 0.0);
}

}  // namespace engine
