// The command line parsed as a function: the window's renderer and vsync options, their
// defaults, and the refusals that name what a value must be.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "app/options.h"

namespace {

using engine::RendererOption;

// Each row is parsed on its own and checked for both options, so a row that sets one also shows
// that the other kept its default; the row without arguments pins those defaults as Auto and vsync
// on.
TEST(Options, RendererAndVsync) {
    struct Case {
        std::vector<std::string> args;
        RendererOption renderer;
        bool vsync;
    };
    // The last use of a repeated option wins: `--vsync off --vsync on` ends as true. The final row
    // shows that neither option is disturbed by the other or by a flag that follows them.
    const Case cases[] = {
        {{}, RendererOption::Auto, true},
        {{"--renderer", "software"}, RendererOption::Software, true},
        {{"--renderer", "accelerated"}, RendererOption::Accelerated, true},
        {{"--renderer", "software", "--renderer", "auto"}, RendererOption::Auto, true},
        {{"--vsync", "off"}, RendererOption::Auto, false},
        {{"--vsync", "off", "--vsync", "on"}, RendererOption::Auto, true},
        {{"--renderer", "accelerated", "--vsync", "off", "--headless"}, RendererOption::Accelerated, false},
    };
    for (const Case& c : cases) {
        std::string shown = ::testing::PrintToString(c.args);
        auto parsed = ParseOptions(c.args);
        // The streamed text is evaluated only on failure, so `std::get<ParseError>` is not reached
        // while the variant holds `Options`.
        ASSERT_TRUE(std::holds_alternative<Options>(parsed)) << shown << ": " << std::get<ParseError>(parsed).message;
        const Options& o = std::get<Options>(parsed);
        EXPECT_EQ(o.renderer, c.renderer) << shown;
        EXPECT_EQ(o.vsync, c.vsync) << shown;
    }
}

TEST(Options, BadRendererOrVsyncValuesAreRefused) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // A missing value and an unknown one give the same message. Matching is case-sensitive, so
    // `Software` is refused, and `1` or `true` do not stand in for `on`.
    const Case cases[] = {
        {{"--renderer"}, "--renderer needs software, accelerated or auto"},
        {{"--renderer", "gpu"}, "--renderer needs software, accelerated or auto"},
        {{"--renderer", "Software"}, "--renderer needs software, accelerated or auto"},
        {{"--renderer", ""}, "--renderer needs software, accelerated or auto"},
        {{"--vsync"}, "--vsync needs on or off"},
        {{"--vsync", "1"}, "--vsync needs on or off"},
        {{"--vsync", "true"}, "--vsync needs on or off"},
    };
    for (const Case& c : cases) {
        auto parsed = ParseOptions(c.args);
        // Stops the test here, because `std::get` on the wrong alternative would throw on the next
        // line.
        ASSERT_TRUE(std::holds_alternative<ParseError>(parsed)) << ::testing::PrintToString(c.args);
        EXPECT_EQ(std::get<ParseError>(parsed).message, c.message);
    }
}

TEST(Options, TheUsageNamesTheRendererAndVsyncOptions) {
    EXPECT_THAT(UsageText(), ::testing::HasSubstr("--renderer software|accelerated|auto"));
    EXPECT_THAT(UsageText(), ::testing::HasSubstr("--vsync on|off"));
}

}  // namespace
