// The random source: reproducible from its seed, draws within their ranges, GUID text.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "engine/random/random.h"

namespace {

// Twenty rounds of the four kinds of draw, written as text, so that two runs compare equal only if
// their draws agree.
std::vector<std::string> Draws() {
    std::vector<std::string> out;
    for (int i = 0; i < 20; ++i) {
        out.push_back(std::to_string(engine::Random::Value()) + " " + std::to_string(engine::Random::Range(-3, 9)) +
                      " " + std::to_string(engine::Random::Range(2.0f, 5.0f)) + " " + engine::Random::NewGuid());
    }
    return out;
}

TEST(Random, SameSeedGivesTheSameRun) {
    engine::Random::Seed(12345);
    auto first = Draws();
    // Seeding again takes the source back to its start; without it the second run would carry on
    // where the first stopped.
    engine::Random::Seed(12345);
    EXPECT_EQ(Draws(), first);
    EXPECT_EQ(engine::Random::CurrentSeed(), 12345u);
    engine::Random::Seed(12346);
    EXPECT_NE(Draws(), first);
}

TEST(Random, DrawsStayInTheirRanges) {
    engine::Random::Seed(7);
    std::set<int> ints;
    for (int i = 0; i < 2000; ++i) {
        float v = engine::Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        float r = engine::Random::Range(2.0f, 5.0f);
        ASSERT_GE(r, 2.0f);
        // The float range admits its upper bound, unlike Value() and the integer range, whose
        // upper bound never comes up.
        ASSERT_LE(r, 5.0f);
        // With 2000 draws over three values, a value that can come up is all but certain to be
        // seen.
        ints.insert(engine::Random::Range(-1, 2));
    }
    EXPECT_EQ(ints, (std::set<int>{-1, 0, 1})) << "every value of [min, max) comes up, max never";
    EXPECT_EQ(engine::Random::Range(4, 4), 4) << "an empty range gives its minimum";
    // A maximum below the minimum counts as empty too, so 5 comes back.
    EXPECT_EQ(engine::Random::Range(5, 1), 5);
    EXPECT_EQ(engine::Random::Range(3.0f, 3.0f), 3.0f);
}

TEST(Random, GuidIsThirtySixCharactersOfLowercaseHexWithHyphens) {
    engine::Random::Seed(99);
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        std::string guid = engine::Random::NewGuid();
        ASSERT_EQ(guid.size(), 36u) << guid;
        for (size_t at = 0; at < guid.size(); ++at) {
            // Hyphens at these places split the 36 characters into groups of 8, 4, 4, 4 and 12.
            if (at == 8 || at == 13 || at == 18 || at == 23) {
                ASSERT_EQ(guid[at], '-') << guid;
            } else {
                // isxdigit also accepts capitals, hence the second check. It needs the cast
                // because a negative char is not a valid argument.
                ASSERT_TRUE(std::isxdigit(static_cast<unsigned char>(guid[at])) && !std::isupper(guid[at])) << guid;
            }
        }
        seen.insert(guid);
    }
    EXPECT_EQ(seen.size(), 200u) << "no repeats in a short run";
}

TEST(Random, TextHashIsStable) {
    // FNV-1a values: the hash must not change between runs or builds.
    EXPECT_EQ(engine::HashText32(""), int32_t(2166136261u));
    // The hash is returned signed, so the unsigned constant is cast; 0xe40c292c is above the
    // int32_t maximum and becomes a negative number.
    EXPECT_EQ(engine::HashText32("a"), int32_t(0xe40c292cu));
    EXPECT_NE(engine::HashText32("ab"), engine::HashText32("ba"));
}

}  // namespace
