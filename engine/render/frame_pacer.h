// FramePacer: holds presents to a steady rate where presenting itself does not wait for the
// display (SDL's software renderer copies the frame to the window and returns at once), so a
// window on such a renderer shows one frame a refresh instead of drawing as fast as the
// processor allows. The caller presents, reads its clock and waits the seconds Wait gives
// before it begins the next frame. Time is the caller's (seconds on any steady clock), so
// tests drive it by hand.
#pragma once

namespace engine {

class FramePacer {
public:
    // `interval`: seconds between presents (1 / the display's refresh rate).
    explicit FramePacer(double interval) : interval_(interval) {}

    // Seconds to wait after a present made at `now`: frames begin on ticks one interval apart,
    // so the time a frame took to draw is taken from its wait. After the first present, or a
    // frame that took a whole interval or more, the next frame begins at once and the ticks
    // start again from it, so a slow frame is never followed by a burst of unpaced ones.
    double Wait(double now) {
        if (!started_ || now >= next_ + interval_) {
            started_ = true;
            next_ = now;
            return 0.0;
        }
        next_ += interval_;
        return next_ > now ? next_ - now : 0.0;
    }

    double Interval() const { return interval_; }

private:
    double interval_;
    double next_ = 0.0;  // the tick the frame being drawn began on
    bool started_ = false;
};

}  // namespace engine
