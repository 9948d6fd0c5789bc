// HumanPlayer: the decisions of a bot that plays as a person does, for measuring how hard the
// levels are. AutoplayBot owns one when started as the human bot and asks it for a move on
// every frame of play.
//
// It sees what the perfect bot sees (AutoplayBot::View) but acts like a player:
// - Reaction: after each capture press and each walk it needs a reaction time (drawn around
//   `reaction`) before the next decision.
// - Wrong pick: when a girl of another kind is the one in reach, it takes her for the wanted one
//   with the chance `wrongPick` (drawn once per girl standing there).
// - Mistimed press: a capture it decides on comes late with the chance `mistime`, after a
//   further `lateBy` seconds (drawn up to that), when the girl may have walked out of reach.
// - Walks: a walk to the cabinet nearest the wanted girl goes on to its end (no capture under
//   way), one step every `stepTime`; with the chance `overshoot` it steps one cabinet too far,
//   and after arriving it looks (a reaction time) before it decides again.
// All chances come from its own generator, seeded by the caller (from the run's seed), so the
// same seed plays the same game and the game's own random draws are left untouched.
// Main thread only; Next is pure apart from the generator and its own timing state.
#pragma once

#include <cstdint>
#include <optional>
#include <random>

#include "game/autoplay/autoplay_bot.h"

class HumanPlayer {
public:
    struct Traits {
        double reaction = 0.55;  // seconds, mean; each draw is 0.6 to 1.4 times this
        double stepTime = 0.22;  // seconds between two steps of one walk
        double wrongPick = 0.12;
        double mistime = 0.25;
        double lateBy = 0.9;  // seconds, the most a mistimed press comes late
        double overshoot = 0.25;
    };

    HumanPlayer(uint64_t seed, Traits traits);

    // The move at time `now` (seconds) for the level as it looks; mostly Wait.
    AutoplayBot::Move Next(const AutoplayBot::View& view, double now);

private:
    double Chance();  // uniform in [0, 1)
    double ReactionTime();
    AutoplayBot::Move Plan(const AutoplayBot::View& view, double now);
    AutoplayBot::Move Step(int direction, double now);

    Traits traits_;
    std::mt19937_64 random_;
    double readyAt_ = 0.0;                 // no decision before this time
    std::optional<double> lateCaptureAt_;  // a mistimed capture press, due then
    std::optional<int> walkTo_;            // the cabinet a walk is heading for
    int walkDirection_ = 1;                // -1 left, 1 right
    bool overshootPending_ = false;        // the walk will take one step too many
    int judgedGirl_ = -1;                  // the girl in reach whose kind was last judged
    bool takenForWanted_ = false;          // and whether she was taken for the wanted one
};
