// AutoplayBot: a player made of code, for demos, acceptance runs and the game benchmark.
//
// It reads what a player sees — the running level's cabinets, girls, their kinds and places and
// the kind the level asks for — and presses the same on-screen buttons a finger would, through
// the current event system: a press lands on whatever lies at the button's centre, so a paused
// or covered panel swallows it exactly as it would a player's.
//
// - Screens: the first reachable, interactable button among "Button-SuccessCondition",
//   "Button-NextLevel", "Button-RestartGame", "Button-ContinueGame" and "Button-StartGame" is
//   pressed once it has stood reachable for `screenDwell` seconds (a player reads a screen).
// - Play: every `thinkInterval` seconds, while the HUD's capture button is reachable, one move
//   (Decide): capture when the highest girl within reach of the current cabinet is of the
//   wanted kind; otherwise step toward the cabinet nearest to a wanted girl. Given a
//   HumanPlayer, the bot asks it for the moves instead, on every frame (human_player.h).
// - Each press writes a "click" trace event with "by": "autoplay" and "rect", the button's
//   screen rectangle [x, y, width, height] in pixels from the top-left (where a finger would press).
// Times are unscaled seconds. Made after the world (and after a script runner, whose presses
// then come first in a frame); removes its Input hook when destroyed. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/world.h"
#include "game/gameplay/game_enums.h"

class HumanPlayer;
class Level;

class AutoplayBot {
public:
    struct Settings {
        double thinkInterval = 0.15;
        double screenDwell = 0.6;
    };

    // A level as the bot sees it: positions along the row and heights.
    struct View {
        struct Cabinet {
            float x = 0.0f;
            bool usable = true;  // not standing open
        };
        struct Girl {
            float x = 0.0f;
            float y = 0.0f;
            ::GirlType type = ::GirlType::ONE;
            bool captured = false;
        };
        std::vector<Cabinet> cabinets;
        std::vector<Girl> girls;
        int current = 0;
        float reach = 2.0f;
        ::GirlType wanted = ::GirlType::ONE;
    };
    enum class Move { Wait, Left, Right, Capture };

    // The one move for a view; pure, so it can be judged case by case.
    static Move Decide(const View& view);
    // Where Decide walks to: the cabinet nearest to a wanted girl, preferring one where she
    // could be taken right now, then the fewest steps away; nothing without a wanted girl.
    static std::optional<int> Destination(const View& view);
    // The girl (index) a capture at cabinet c would take: the highest uncaptured one within
    // reach, or -1.
    static int HighestInReach(const View& view, int c);
    // What the bot reads off a running level, into `view` (its lists' storage is kept: the bot
    // looks on every frame and must not weigh on the frame it measures).
    static void Look(const Level& level, View& view);

    explicit AutoplayBot(engine::World& world) : AutoplayBot(world, Settings{}) {}
    AutoplayBot(engine::World& world, Settings settings);
    // The human bot: the moves of play come from `human`.
    AutoplayBot(engine::World& world, Settings settings, std::unique_ptr<HumanPlayer> human);
    ~AutoplayBot();
    AutoplayBot(const AutoplayBot&) = delete;
    AutoplayBot& operator=(const AutoplayBot&) = delete;

private:
    void Step();
    bool PressScreenButton(double now);
    void Play(double now);

    engine::World& world_;
    Settings settings_;
    std::unique_ptr<HumanPlayer> human_;
    engine::World::HookId hook_ = 0;
    std::string seenButton_;  // the screen button reachable in the last frame
    double seenSince_ = 0.0;  // since when it has been
    double nextThink_ = 0.0;
    View view_;
};
