/*
 * Plays the game by pressing at most one button per frame. The constructor hooks Step into the
 * Input phase; Step tries PressScreenButton first, and only when no screen button is reachable
 * does Play read the level into view_, get a move and press the matching HUD button. Both paths
 * check with Reachable before they call Press. Decide, Destination and HighestInReach work from a
 * View alone, so a hand-made one is enough to try them.
 */
#include "game/autoplay/autoplay_bot.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "engine/trace/trace.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/gameplay/box.h"
#include "game/gameplay/girl.h"
#include "game/gameplay/level.h"
#include "game/autoplay/human_player.h"

namespace {

// In the order they are tried: at most one of them is reachable at a time in the game.
constexpr std::string_view kScreenButtons[] = {"Button-SuccessCondition", "Button-NextLevel", "Button-RestartGame",
                                               "Button-ContinueGame", "Button-StartGame"};

// The active button of that name, when a press at its centre would reach it and it would answer.
engine::Button* Reachable(std::string_view name) {
    engine::Button* button = engine::EventSystem::FindButton(name);
    if (!button || !button->IsInteractable()) return nullptr;
    engine::SceneObject* hit = engine::EventSystem::RaycastObject(engine::EventSystem::CenterOf(*button));
    return engine::EventSystem::PressTarget(hit) == button ? button : nullptr;
}

void Press(engine::Button& button) {
    engine::EventSystem* events = engine::EventSystem::Current();
    if (!events) return;
    std::string name = button.Owner().Name();
    // Taken before the press: a click may hide the button's panel.
    const engine::RectTransform* rect = button.Owner().GetComponent<engine::RectTransform>();
    const engine::Rect where = rect ? rect->ScreenRect() : engine::Rect{};
    engine::TapResult r = events->Tap(engine::EventSystem::CenterOf(button));
    // The tap has been made by now; only the record of it depends on tracing.
    if (!engine::Trace::Enabled()) return;
    engine::Trace::Write("click", {{"button", name},
                                   {"hit", r.hit ? nlohmann::json(r.hit->Name()) : nlohmann::json(nullptr)},
                                   {"clicked", r.clicked},
                                   {"by", "autoplay"},
                                   {"rect", {where.x, where.y, where.width, where.height}}});
}

// The index of the cabinet nearest to x (the first of equals).
int NearestCabinet(const AutoplayBot::View& view, float x) {
    // The result is a usable index only if there is at least one cabinet; Decide checks that
    // before it gets here.
    int best = 0;
    for (int i = 1; i < int(view.cabinets.size()); ++i)
        if (std::fabs(view.cabinets[size_t(i)].x - x) < std::fabs(view.cabinets[size_t(best)].x - x)) best = i;
    return best;
}

}  // namespace

int AutoplayBot::HighestInReach(const View& view, int c) {
    int highest = -1;
    float cx = view.cabinets[size_t(c)].x;
    for (int i = 0; i < int(view.girls.size()); ++i) {
        const View::Girl& g = view.girls[size_t(i)];
        // The limit is exclusive: with a reach of 2.0, a girl exactly 2.0 away is left out. Of
        // equally high girls the first one wins.
        if (g.captured || !(std::fabs(g.x - cx) < view.reach)) continue;
        if (highest < 0 || g.y > view.girls[size_t(highest)].y) highest = i;
    }
    return highest;
}

namespace {

// Only the highest girl counts: an unwanted one above a wanted one makes this false, even with
// both in reach.
bool Capturable(const AutoplayBot::View& view, int c) {
    int g = AutoplayBot::HighestInReach(view, c);
    return view.cabinets[size_t(c)].usable && g >= 0 && view.girls[size_t(g)].type == view.wanted;
}

}  // namespace

std::optional<int> AutoplayBot::Destination(const View& view) {
    std::optional<int> target;
    // Pairs compare by their first part, then the second: a cabinet ready for a capture five steps
    // away, {0, 5}, beats one step to a cabinet that is not, {1, 1}. On a tie the earlier
    // candidate stays.
    auto rank = [&](int c) { return std::pair{Capturable(view, c) ? 0 : 1, std::abs(c - view.current)}; };
    for (const auto& g : view.girls) {
        if (g.captured || g.type != view.wanted) continue;
        int c = NearestCabinet(view, g.x);
        if (!target || rank(c) < rank(*target)) target = c;
    }
    return target;
}

AutoplayBot::Move AutoplayBot::Decide(const View& view) {
    // Guards the unchecked indexing in Capturable, which uses view.current as it is.
    if (view.cabinets.empty() || view.current < 0 || view.current >= int(view.cabinets.size())) return Move::Wait;
    if (Capturable(view, view.current)) return Move::Capture;
    std::optional<int> target = Destination(view);
    if (!target || *target == view.current) return Move::Wait;
    // One step at a time: from cabinet 2 with target 0 this gives Left, and the next call judges
    // again from the new position.
    return *target < view.current ? Move::Left : Move::Right;
}

void AutoplayBot::Look(const Level& level, View& view) {
    view.cabinets.clear();
    view.girls.clear();
    for (const auto& box : level.Boxes())
        if (const Box* b = box.Get()) view.cabinets.push_back({b->GetTransform().Position().x, b->CanOpon()});
    for (const auto& girl : level.Girls())
        if (const ::Girl* g = girl.Get()) {
            engine::Vec3 at = g->GetTransform().Position();
            view.girls.push_back({at.x, at.y, g->GirlType, g->IsCaptured()});
        }
    view.current = level.IndexOfBoxCur();
    view.reach = level.DistanceOfCapture();
    view.wanted = level.LevelData.SuccessCondition.NeedGirlType;
}

AutoplayBot::AutoplayBot(engine::World& world, Settings settings) : AutoplayBot(world, settings, nullptr) {}

AutoplayBot::AutoplayBot(engine::World& world, Settings settings, std::unique_ptr<HumanPlayer> human)
    : world_(world), settings_(settings), human_(std::move(human)) {
    // The hook captures this, so the destructor has to remove it, and the world must outlive the
    // bot.
    hook_ = world_.AddFrameHook(engine::FramePhase::Input, [this] { Step(); });
}

AutoplayBot::~AutoplayBot() { world_.RemoveFrameHook(hook_); }

void AutoplayBot::Step() {
    if (world_.QuitRequested()) return;
    double now = engine::Time::UnscaledTime();
    if (!PressScreenButton(now)) Play(now);
}

bool AutoplayBot::PressScreenButton(double now) {
    for (std::string_view name : kScreenButtons) {
        engine::Button* button = Reachable(name);
        if (!button) continue;
        // A different button starts the dwell time afresh.
        if (seenButton_ != name) {
            seenButton_ = name;
            seenSince_ = now;
        }
        // The small tolerance absorbs rounding in the time difference, so a dwell of 0.6 is not
        // missed by a hair and put off by a frame.
        if (now - seenSince_ >= settings_.screenDwell - 1e-9) {
            Press(*button);
            // If the button is still there after the press, it has to stand for the full dwell
            // again.
            seenButton_.clear();
        }
        // Also true while the dwell is still running, which keeps Play from acting behind the
        // screen.
        return true;
    }
    seenButton_.clear();
    return false;
}

void AutoplayBot::Play(double now) {
    // The interval paces only the bot's own decisions; a human is asked regardless of it.
    if (!human_ && now < nextThink_ - 1e-9) return;
    Level* level = world_.FindComponent<Level>();
    if (!level || level->GetLevelState() != ::LevelState::ACTING) return;
    // A person plays only a running HUD: the human is not asked while a screen covers it (the
    // pause button answers exactly while the HUD does).
    if (human_ && !Reachable("Button-Pause")) return;
    const char* buttonName = nullptr;
    Look(*level, view_);
    switch (human_ ? human_->Next(view_, now) : Decide(view_)) {
        case Move::Wait: return;
        case Move::Left: buttonName = "Button-Left"; break;
        case Move::Right: buttonName = "Button-Right"; break;
        case Move::Capture: buttonName = "Button-Capture"; break;
    }
    // A paused or covered HUD cannot be played: the bot waits as a player would.
    if (engine::Button* button = Reachable(buttonName)) {
        Press(*button);
        // Only a press sets the pause: pressed at 10.00 with an interval of 0.15, the bot decides
        // again from 10.15. After Wait or an unreachable button it looks again on the next frame.
        nextThink_ = now + settings_.thinkInterval;
    }
}
