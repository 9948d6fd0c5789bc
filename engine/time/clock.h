// Where a frame's time comes from. The frame loop asks its clock once per frame.
// - RealClock: seconds of the steady clock since it was made (window play; vsync paces it).
// - FixedStepClock: exactly one step per frame (headless runs and tests: deterministic).
#pragma once

#include <chrono>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the clock started, read once at the start of each frame.
    virtual double Tick() = 0;
};

class RealClock final : public Clock {
public:
    double Tick() override { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

class FixedStepClock final : public Clock {
public:
    explicit FixedStepClock(double step = 1.0 / 60.0) : step_(step) {}
    double Tick() override { return double(++frames_) * step_; }
    double Step() const { return step_; }

private:
    double step_;
    long long frames_ = 0;
};

}  // namespace engine
