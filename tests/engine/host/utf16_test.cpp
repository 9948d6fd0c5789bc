/*
 * Checks the UTF-8 and UTF-16 conversions against each other and against fixed results: valid text
 * must survive a round trip unchanged, and a malformed part must become U+FFFD while its
 * neighbours stay.
 */
#include <gtest/gtest.h>

#include "engine/host/backends/jni/utf16.h"

using engine::detail::Utf16ToUtf8;
using engine::detail::Utf8ToUtf16;

namespace {

TEST(Utf16, ValidTextRoundTrips) {
    // The explicit length 3 keeps the embedded NUL, which a plain literal would end at; the last
    // entry is U+10FFFF, the highest code point.
    const std::string texts[] = {"", "Reward", "奖励", "🎁 gift", std::string("a\0b", 3), "\xF4\x8F\xBF\xBF"};
    for (const std::string& text : texts) EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(text)), text);
    EXPECT_EQ(Utf8ToUtf16("🎁"), u"\xD83C\xDF81") << "outside the basic plane: a surrogate pair";
}

TEST(Utf16, MalformedPartsBecomeReplacementCharacters) {
    struct Case {
        const char* what;
        std::string utf8;
        std::u16string expected;
    };
    // One U+FFFD stands for a whole bad sequence, not for each of its bytes: F0 9F at the end
    // gives one.
    const Case cases[] = {
        {"stray continuation", "a\x80z", u"a\uFFFDz"},     {"truncated, next kept", "\xE5\xA5z", u"\uFFFDz"},
        {"truncated at the end", "a\xF0\x9F", u"a\uFFFD"}, {"overlong slash", "\xC0\xAF", u"\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD"},  {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8ToUtf16(c.utf8), c.expected) << c.what;

    EXPECT_EQ(Utf16ToUtf8(u"a\xD800z"), "a\xEF\xBF\xBDz") << "lone high surrogate";
    EXPECT_EQ(Utf16ToUtf8(u"\xDC00"), "\xEF\xBF\xBD") << "lone low surrogate";
    EXPECT_EQ(Utf16ToUtf8(u"\xD800"), "\xEF\xBF\xBD") << "high surrogate at the end";
}

}  // namespace
