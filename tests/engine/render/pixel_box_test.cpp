// The pixel box operations drawing cuts, clips and joins with: what two boxes share, whether one
// holds another, and the box around both, on boxes that cross, touch, nest or are empty.
#include <gtest/gtest.h>

#include <optional>

#include "engine/render/rect.h"

namespace {

using engine::PixelBox;

TEST(PixelBox, MeetHoldsAndJoinAsTheirPixelsSay) {
    struct Case {
        const char* name;
        PixelBox a, b;
        std::optional<PixelBox> shared;  // none when they share no pixel
        bool aHoldsB;
        PixelBox joined;
    } cases[] = {
        {"crossing", {0, 0, 10, 10}, {5, 5, 10, 10}, PixelBox{5, 5, 5, 5}, false, {0, 0, 15, 15}},
        {"nested", {0, 0, 10, 10}, {2, 3, 4, 5}, PixelBox{2, 3, 4, 5}, true, {0, 0, 10, 10}},
        {"the same", {1, 1, 3, 3}, {1, 1, 3, 3}, PixelBox{1, 1, 3, 3}, true, {1, 1, 3, 3}},
        {"touching edges", {0, 0, 10, 10}, {10, 0, 5, 10}, std::nullopt, false, {0, 0, 15, 10}},
        {"apart", {0, 0, 2, 2}, {5, 6, 2, 2}, std::nullopt, false, {0, 0, 7, 8}},
        {"left of the screen", {-8, -4, 10, 10}, {0, 0, 100, 100}, PixelBox{0, 0, 2, 6}, false, {-8, -4, 108, 104}},
        {"an empty one inside", {0, 0, 10, 10}, {5, 5, 0, 3}, std::nullopt, true, {0, 0, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelBox out{-1, -1, -1, -1};
        const bool meet = engine::Meet(c.a, c.b, out);
        EXPECT_EQ(meet, c.shared.has_value());
        EXPECT_EQ(out, c.shared.value_or(PixelBox{-1, -1, -1, -1})) << "left untouched when they share nothing";
        EXPECT_EQ(engine::Overlap(c.a, c.b), meet);
        EXPECT_EQ(engine::Overlap(c.b, c.a), meet);
        EXPECT_EQ(engine::Holds(c.a, c.b), c.aHoldsB);
        EXPECT_EQ(engine::Join(c.a, c.b), c.joined);
        EXPECT_EQ(engine::Join(c.b, c.a), c.joined);
    }
}

}  // namespace
