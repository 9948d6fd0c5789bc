/*
 * Answers each call with one move, chosen from the visible state and the clock. A pending late
 * capture comes first, then the readyAt_ gate, then Plan, which finishes a walk under way before
 * it weighs a capture or a new walk. Capture and step moves push readyAt_ forward, so the calls
 * until then return Wait. Chances are drawn only at decisions, and changing their order changes
 * the game a seed plays.
 */
#include "game/autoplay/human_player.h"

using Move = AutoplayBot::Move;

namespace {
// How often a player who waits at the right cabinet looks again.
constexpr double kWatchTime = 0.1;
}  // namespace

HumanPlayer::HumanPlayer(uint64_t seed, Traits traits) : traits_(traits), random_(seed) {}

// Keeps the top 53 of 64 bits, as many as a double holds exactly, and scales them by 2^-53. The
// result never reaches 1, so a trait of 0 never passes `Chance() < trait` and a trait of 1 always
// does.
double HumanPlayer::Chance() { return double(random_() >> 11) * 0x1.0p-53; }

// With the default 0.55 this gives 0.33 up to just under 0.77 seconds.
double HumanPlayer::ReactionTime() { return traits_.reaction * (0.6 + 0.8 * Chance()); }

Move HumanPlayer::Next(const AutoplayBot::View& view, double now) {
    if (lateCaptureAt_) {
        // Once due, the press goes out without another look at the view.
        if (now < *lateCaptureAt_) return Move::Wait;
        lateCaptureAt_.reset();
        readyAt_ = now + ReactionTime();
        return Move::Capture;
    }
    if (now < readyAt_) return Move::Wait;
    if (view.cabinets.empty() || view.current < 0 || view.current >= int(view.cabinets.size())) return Move::Wait;
    return Plan(view, now);
}

Move HumanPlayer::Plan(const AutoplayBot::View& view, double now) {
    const int here = view.current;
    const int last = int(view.cabinets.size()) - 1;
    if (walkTo_) {
        // Under way the fingers are on the arrows: the walk goes on to its end, and sometimes
        // one step too far.
        if (*walkTo_ != here) return Step(*walkTo_ < here ? -1 : 1, now);
        // Cleared first, so a walk overshoots at most once. With cabinets 0 to 5, a walk from 2 to
        // 4 goes on to 5; one that ends at 5 just stops there.
        if (overshootPending_) {
            overshootPending_ = false;
            int further = here + walkDirection_;
            if (further >= 0 && further <= last) {
                walkTo_ = further;
                return Step(walkDirection_, now);
            }
        }
        // Arrived: look before the next decision.
        walkTo_.reset();
        readyAt_ = now + ReactionTime();
        return Move::Wait;
    }

    const int girl = AutoplayBot::HighestInReach(view, here);
    const bool wanted = girl >= 0 && view.girls[size_t(girl)].type == view.wanted;
    if (girl < 0 || wanted) judgedGirl_ = -1;
    if (girl >= 0 && view.cabinets[size_t(here)].usable) {
        bool take = wanted;
        if (!wanted) {
            // A look-alike is judged once while she stands there, not on every glance.
            if (judgedGirl_ != girl) {
                judgedGirl_ = girl;
                takenForWanted_ = Chance() < traits_.wrongPick;
            }
            take = takenForWanted_;
        }
        if (take) {
            if (Chance() < traits_.mistime) {
                lateCaptureAt_ = now + traits_.lateBy * Chance();
                return Move::Wait;
            }
            readyAt_ = now + ReactionTime();
            return Move::Capture;
        }
    }

    std::optional<int> destination = AutoplayBot::Destination(view);
    if (!destination || *destination == here) {
        readyAt_ = now + kWatchTime;
        return Move::Wait;
    }
    walkTo_ = *destination;
    walkDirection_ = *destination < here ? -1 : 1;
    overshootPending_ = Chance() < traits_.overshoot;
    return Step(walkDirection_, now);
}

Move HumanPlayer::Step(int direction, double now) {
    readyAt_ = now + traits_.stepTime;
    return direction < 0 ? Move::Left : Move::Right;
}
