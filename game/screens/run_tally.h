// RunTally: what the player did in one run, from the start screen to the all-clear screen —
// every attempt at a level (won or lost) with its catches, mistakes and time. The all-clear
// screen sums it up. The success screen owns the run's tally (SuccessPanel::Tally); the result
// screens record each ended level and the start screen begins a new run.
//
// A level that ends a second time (a girl judged after the end) is still one attempt: its
// record is replaced, not added.
#pragma once

#include <vector>

#include "engine/scene/object.h"

class Level;

class RunTally {
public:
    void Record(Level& level, bool cleared);
    void Reset() { attempts_.clear(); }

    // Distinct levels won.
    int LevelsCleared() const;
    int Catches() const;
    int Mistakes() const;
    float Seconds() const;

private:
    struct Attempt {
        engine::Ref<Level> level;
        int number = 0;
        int catches = 0;
        int mistakes = 0;
        float seconds = 0.0f;
        bool cleared = false;
    };
    std::vector<Attempt> attempts_;
};
