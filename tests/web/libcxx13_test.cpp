// The browser build's stand-ins for the floating-point std::from_chars and std::to_chars
// (web/compat/libcxx13.h) read and write what the desktop's standard library does: the same
// value, the same stop, the same error, the same text.
#include "web/compat/libcxx13.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace {

// Reads `text` with both functions and compares error, stopping place and value. T has to be given
// by the caller, as the text says nothing about it.
template <class T>
void ExpectReadsAsTheStandardDoes(std::string_view text) {
    // Both start from the same number, one that no text here spells, so a function that writes its
    // result although it failed is noticed.
    T mine = T(-7), standard = T(-7);  // kept on failure
    auto m = web_compat::FromChars(text.data(), text.data() + text.size(), mine);
    auto s = std::from_chars(text.data(), text.data() + text.size(), standard);
    EXPECT_EQ(m.ec, s.ec) << "'" << text << "'";
    // Compares how many characters were used: "1.5x" stops after 3, and "1e" after 1, since an
    // exponent without digits is not part of the number.
    EXPECT_EQ(m.ptr - text.data(), s.ptr - text.data()) << "'" << text << "'";
    // NaN is not equal to itself, so it needs a check of its own.
    if (std::isnan(standard)) EXPECT_TRUE(std::isnan(mine)) << "'" << text << "'";
    else EXPECT_EQ(mine, standard) << "'" << text << "'";
}

TEST(BrowserCompat, FromCharsReadsFloatingPointAsTheStandardDoes) {
    // Leading white space and a plus sign must be refused, and "0x10" reads as 0 with the stop at
    // the x. "1e400" is too large for both types, while "3.4e39" fits a double but not a float.
    const char* cases[] = {"1.5",
                           "-2.25",
                           "0",
                           "-0",
                           "1e3",
                           "2.5E-3",
                           "17",
                           "  1",
                           "+1",
                           "",
                           "-",
                           ".",
                           ".5",
                           "5.",
                           "1e",
                           "1e+",
                           "1.5x",
                           "0x10",
                           "-0x1p",
                           "inf",
                           "-inf",
                           "nan",
                           "INFINITY",
                           "1e400",
                           "-1e400",
                           "1e-400",
                           "3.4e39",
                           "1,5",
                           "\t2",
                           "123456789012345678901234567890",
                           "0.1000000000000000055511151231257827"};
    for (const char* text : cases) {
        ExpectReadsAsTheStandardDoes<double>(text);
        ExpectReadsAsTheStandardDoes<float>(text);
    }
}

TEST(BrowserCompat, ToCharsWritesTheShortestTextAsTheStandardDoes) {
    // Many values lie near the switch between plain and exponent form, where the shorter text
    // wins: 100 stays "100", but 1e5 becomes "1e+05", 5 characters against 6.
    const double cases[] = {0.0,
                            -0.0,
                            1.0,
                            -1.5,
                            0.1,
                            1e15,
                            1.5e15,
                            1e16,
                            1e21,
                            1e100,
                            2.5e-5,
                            1e-4,
                            1e-5,
                            123456.0,
                            123456789012345678.0,
                            1e300,
                            4.9e-324,
                            std::numeric_limits<double>::max(),
                            0.30000000000000004,
                            100.0,
                            1e5,
                            1234567.0,
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity()};
    for (double value : cases) {
        char mine[64], standard[64];
        auto m = web_compat::ToChars(mine, mine + sizeof mine, value);
        auto s = std::to_chars(standard, standard + sizeof standard, value);
        // Has to stop here on an error, because the text below is only valid up to `ptr` after a
        // success.
        ASSERT_EQ(m.ec, std::errc());
        // Neither function ends its text with a zero byte, so the strings are built from the start
        // and end pointers.
        EXPECT_EQ(std::string(mine, m.ptr), std::string(standard, s.ptr)) << value;
    }
    // "1234.5" needs 6 characters, so a buffer of 3 must be refused with an error.
    char small[3];
    EXPECT_EQ(web_compat::ToChars(small, small + sizeof small, 1234.5).ec, std::errc::value_too_large);
}

}  // namespace
