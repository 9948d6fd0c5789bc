/*
 * Keeps a list of level attempts and computes the run's totals from it on demand. Record adds or
 * updates an attempt, and the other methods only read the list.
 */
#include "game/screens/run_tally.h"

#include <algorithm>
#include <set>

#include "game/gameplay/level.h"

void RunTally::Record(Level& level, bool cleared) {
    Attempt attempt{&level,
                    level.LevelData.Number,
                    level.CorrectCur(),
                    level.MistakeCur(),
                    std::min(level.TimeCur(), level.LevelData.SuccessCondition.TimeLimit),
                    cleared};
    // Recording the same Level object twice in a row overwrites its entry, so its catches and
    // mistakes are not summed twice.
    if (!attempts_.empty() && attempts_.back().level.Get() == &level) attempts_.back() = attempt;
    else attempts_.push_back(attempt);
}

int RunTally::LevelsCleared() const {
    // A set of level numbers, so clearing level 2 twice counts once.
    std::set<int> cleared;
    for (const Attempt& a : attempts_)
        if (a.cleared) cleared.insert(a.number);
    return int(cleared.size());
}

int RunTally::Catches() const {
    int sum = 0;
    for (const Attempt& a : attempts_) sum += a.catches;
    return sum;
}

int RunTally::Mistakes() const {
    int sum = 0;
    for (const Attempt& a : attempts_) sum += a.mistakes;
    return sum;
}

float RunTally::Seconds() const {
    float sum = 0.0f;
    for (const Attempt& a : attempts_) sum += a.seconds;
    return sum;
}
