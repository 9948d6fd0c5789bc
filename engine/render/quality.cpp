/*
 * Keeps one process-wide list of level names and an index into it, and hands SDL the matching
 * filter hint whenever the index is set. The list is never empty and the index stays inside it, so
 * LevelName needs no check.
 */
#include "engine/render/quality.h"

#include <SDL.h>

#include <algorithm>

#include "engine/log/log.h"

namespace engine {
namespace {

struct QualityState {
    std::vector<std::string> names{"Low", "Medium", "High"};
    int level = 2;
};

QualityState& State() {
    static QualityState state;
    return state;
}

void ApplyFilter() {
    const QualityState& s = State();
    // Level 0 is tested first, so a one-name list gets "nearest", not "best".
    const char* filter = s.level == 0 ? "nearest" : s.level == int(s.names.size()) - 1 ? "best" : "linear";
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, filter);
}

}  // namespace

const std::vector<std::string>& Quality::Names() { return State().names; }

void Quality::SetNames(std::vector<std::string> names, int level) {
    if (names.empty()) {
        Log::Error("Quality::SetNames: the list of quality levels is empty; the levels stay as they were");
        return;
    }
    State().names = std::move(names);
    // Runs after the names are replaced, because the clamp uses the new list's size.
    SetLevel(level);
}

int Quality::Level() { return State().level; }

const std::string& Quality::LevelName() { return State().names[size_t(State().level)]; }

void Quality::SetLevel(int level) {
    QualityState& s = State();
    s.level = std::clamp(level, 0, int(s.names.size()) - 1);
    ApplyFilter();
}

void Quality::Reset() {
    State() = QualityState{};
    ApplyFilter();
}

}  // namespace engine
