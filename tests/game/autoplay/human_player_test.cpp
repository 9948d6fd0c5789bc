// The human bot's moves, judged on small hand-made views played through time: it reacts late,
// sometimes takes the wrong girl, presses late and walks too far, and the same seed always
// plays the same way.
#include <gtest/gtest.h>

#include <vector>

#include "game/autoplay/human_player.h"

namespace {

using Move = AutoplayBot::Move;
using View = AutoplayBot::View;
constexpr GirlType W = GirlType::THREE;  // wanted
constexpr GirlType O = GirlType::FIVE;   // other

// Eight cabinets 4 apart (0, 4, ... 28), the player at `current`.
View Row(std::vector<View::Girl> girls, int current) {
    View v;
    for (int i = 0; i < 8; ++i) v.cabinets.push_back({4.0f * float(i), true});
    v.girls = std::move(girls);
    v.current = current;
    v.wanted = W;
    return v;
}

struct Timed {
    double at;
    Move move;
};

// Asks for a move every 1/60 s from 0 to `seconds` (or to the first capture), applying the
// moves to the view; what it did.
std::vector<Timed> Play(HumanPlayer& human, View& view, double seconds, bool toFirstCapture = false) {
    std::vector<Timed> moves;
    for (int frame = 0; frame <= int(seconds * 60.0); ++frame) {
        double now = frame / 60.0;
        Move m = human.Next(view, now);
        if (m == Move::Wait) continue;
        moves.push_back({now, m});
        if (m == Move::Left) --view.current;
        if (m == Move::Right) ++view.current;
        if (m == Move::Capture) view.cabinets[size_t(view.current)].usable = false;
        if (m == Move::Capture && toFirstCapture) break;
    }
    return moves;
}

TEST(HumanPlayerTest, TheSameSeedPlaysTheSameWay) {
    auto run = [](uint64_t seed) {
        HumanPlayer human(seed, {});
        View view = Row({{27.0f, -1.0f, W, false}, {1.0f, -1.0f, O, false}}, 0);
        std::vector<double> times;
        for (const Timed& t : Play(human, view, 10.0)) times.push_back(t.at + 100.0 * int(t.move));
        return times;
    };
    EXPECT_EQ(run(5), run(5));
    bool differs = false;
    for (uint64_t seed = 6; seed < 16 && !differs; ++seed) differs = run(seed) != run(5);
    EXPECT_TRUE(differs) << "ten other seeds played exactly the same";
}

TEST(HumanPlayerTest, ReactsNoFasterThanItsReactionTimeAndWalksStepByStep) {
    const HumanPlayer::Traits traits{
        .reaction = 0.5, .stepTime = 0.2, .wrongPick = 0.0, .mistime = 0.0, .overshoot = 0.0};
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        HumanPlayer human(seed, traits);
        View view = Row({{12.5f, -1.0f, W, false}}, 0);  // nearest cabinet: 3
        std::vector<Timed> moves = Play(human, view, 2.0, true);
        ASSERT_EQ(moves.size(), 4u);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(moves[size_t(i)].move, Move::Right);
        EXPECT_EQ(moves[3].move, Move::Capture);
        for (int i = 1; i < 3; ++i) EXPECT_GE(moves[size_t(i)].at - moves[size_t(i - 1)].at, 0.2 - 1e-9);
        // Arrived (seen a step time after the last step), it looks a reaction time before the
        // capture.
        EXPECT_GE(moves[3].at - moves[2].at, 0.2 + 0.3 - 1e-9);

        // The cabinet closes at once and she is still there: the next press needs a reaction
        // time after the last one (0.6 to 1.4 times 0.5 s).
        view.cabinets[3].usable = true;
        double next = -1.0;
        for (int frame = 1; frame < 120 && next < 0.0; ++frame) {
            double now = moves[3].at + frame / 60.0;
            if (human.Next(view, now) == Move::Capture) next = now;
        }
        EXPECT_GE(next - moves[3].at, 0.3 - 1e-9);
        EXPECT_LE(next - moves[3].at, 0.7 + 1.0 / 60.0 + 1e-9);
    }
}

// Over many seeds, how often each human fault shows; the chances are fixed by the traits.
TEST(HumanPlayerTest, ItsFaultsShowAtAboutTheirChance) {
    const int seeds = 400;
    int wrongTaken = 0, late = 0, overshot = 0;
    for (uint64_t seed = 1; seed <= uint64_t(seeds); ++seed) {
        {
            // A look-alike standing at the cabinet, the wanted girl far away and captured.
            HumanPlayer human(seed, {.wrongPick = 0.2, .mistime = 0.0, .overshoot = 0.0});
            View view = Row({{1.0f, -1.0f, O, false}, {20.0f, -1.0f, W, true}}, 0);
            std::vector<Timed> moves = Play(human, view, 3.0);
            wrongTaken += !moves.empty() && moves[0].move == Move::Capture;
            EXPECT_LE(moves.size(), 1u) << "she is judged once while she stands there";
        }
        {
            // The wanted girl in reach: a mistimed press comes up to 0.9 s late.
            HumanPlayer human(seed, {.wrongPick = 0.0, .mistime = 0.3, .overshoot = 0.0});
            View view = Row({{1.0f, -1.0f, W, false}}, 0);
            std::vector<Timed> moves = Play(human, view, 2.0);
            ASSERT_EQ(moves.size(), 1u);
            EXPECT_LE(moves[0].at, 0.9 + 1e-9);
            late += moves[0].at > 0.0;
        }
        {
            // A walk from cabinet 0 to cabinet 5 that may end one cabinet too far, and come back.
            HumanPlayer human(seed, {.wrongPick = 0.0, .mistime = 0.0, .overshoot = 0.25});
            View view = Row({{20.5f, -1.0f, W, false}}, 0);
            std::vector<Timed> moves = Play(human, view, 6.0);
            int furthest = 0, at = 0;
            for (const Timed& t : moves) {
                at += t.move == Move::Right ? 1 : t.move == Move::Left ? -1 : 0;
                furthest = std::max(furthest, at);
            }
            overshot += furthest == 6;
            EXPECT_EQ(moves.back().move, Move::Capture) << "it gets there in the end";
            EXPECT_EQ(at, 5);
        }
    }
    EXPECT_NEAR(double(wrongTaken) / seeds, 0.2, 0.06);
    EXPECT_NEAR(double(late) / seeds, 0.3, 0.06);
    EXPECT_NEAR(double(overshot) / seeds, 0.25, 0.06);
}

}  // namespace
