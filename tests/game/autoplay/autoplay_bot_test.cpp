// The bot's choice of move, judged on small hand-made views of a level.
#include <gtest/gtest.h>

#include "game/autoplay/autoplay_bot.h"

namespace {

using Move = AutoplayBot::Move;
using View = AutoplayBot::View;
constexpr GirlType W = GirlType::THREE;  // wanted
constexpr GirlType O = GirlType::FIVE;   // other

// Three cabinets at -10, 0 and 10, the player at the middle one.
View Row(std::vector<View::Girl> girls, std::vector<bool> usable = {true, true, true}) {
    View v;
    // Gives x = -10, 0 and 10 for i = 0, 1 and 2. The flags are indexed without a check, so a case
    // that passes its own list must give all three.
    for (size_t i = 0; i < 3; ++i) v.cabinets.push_back({-10.0f + 10.0f * float(i), usable[i]});
    v.girls = std::move(girls);
    v.current = 1;
    v.reach = 2.0f;
    v.wanted = W;
    return v;
}

struct Case {
    const char* what;
    View view;
    Move expected;
};

TEST(AutoplayBotTest, DecidesLikeAPlayer) {
    // Each girl is {x, y, type, captured}, and the player stands at x = 0 with a reach of 2. In
    // the "nearer wait" case the wanted girl at 4.0 is out of reach of every cabinet, while the
    // one at -9.5 is 0.5 from the left cabinet, so Left is due although she is further from the
    // player.
    const Case cases[] = {
        {"wanted girl in reach", Row({{1.0f, -1.0f, W, false}}), Move::Capture},
        {"reach is strict", Row({{2.0f, -1.0f, W, false}}), Move::Wait},
        {"a higher other girl in reach would be taken", Row({{1.0f, -2.0f, W, false}, {-1.0f, -1.0f, O, false}}),
         Move::Wait},
        {"a lower other girl in reach does not matter", Row({{1.0f, -1.0f, W, false}, {-1.0f, -2.0f, O, false}}),
         Move::Capture},
        {"only other girls in reach", Row({{0.5f, -1.0f, O, false}, {30.0f, -1.0f, W, false}}), Move::Right},
        {"wanted girl nearer the left cabinet", Row({{-7.0f, -1.0f, W, false}}), Move::Left},
        {"a captured wanted girl is no target", Row({{0.0f, -1.0f, W, true}, {-9.0f, -1.0f, W, false}}), Move::Left},
        {"an open cabinet cannot capture", Row({{0.5f, -1.0f, W, false}}, {true, false, true}), Move::Wait},
        {"a cabinet where she can be taken now beats a nearer wait",
         Row({{4.0f, -2.0f, W, false}, {4.5f, -1.0f, O, false}, {-9.5f, -1.0f, W, false}}), Move::Left},
        {"no wanted girl anywhere", Row({{0.5f, -1.0f, O, false}}), Move::Wait},
        {"no girls", Row({}), Move::Wait},
    };
    // EXPECT rather than ASSERT, so one wrong decision does not hide the cases after it; the
    // case's text tells which failed.
    for (const Case& c : cases) EXPECT_EQ(AutoplayBot::Decide(c.view), c.expected) << c.what;
}

TEST(AutoplayBotTest, ViewsItCannotPlayGiveWait) {
    View none;
    EXPECT_EQ(AutoplayBot::Decide(none), Move::Wait) << "no cabinets";
    View outside = Row({{0.0f, 0.0f, W, false}});
    // Valid indexes are 0 to 2, so 3 is the first past the end. The wanted girl stands right at
    // the middle cabinet, so with current left at 1 she would be in reach.
    outside.current = 3;
    EXPECT_EQ(AutoplayBot::Decide(outside), Move::Wait) << "current cabinet out of range";
}

}  // namespace
