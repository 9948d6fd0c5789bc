// The script format: what each command reads, and the line and reason of the first bad line.
#include <gtest/gtest.h>

#include "engine/automation/script.h"

namespace {

using engine::ScriptCommand;
using Kind = engine::ScriptCommand::Kind;

TEST(ScriptParse, ReadsEveryCommandAndSkipsCommentsAndBlankLines) {
    // One line ends in \r\n, and the carriage return must not spoil its number. The last line has
    // no line end and must still be read.
    auto parsed = engine::ParseScript(
        "# a comment line\n"
        "wait 1.5            # trailing comment\n"
        "\n"
        "wait-frames 3\r\n"
        "click Button-StartGame\n"
        "tap 960 540.5\n"
        "key left\n"
        "host ReceiveRewardFromAndroid Reward\n"
        "host ShowBanner\n"
        "screenshot out/level.png\n"
        "quit");
    // The message is built only when the check fails. Evaluated on success, the std::get would
    // throw, as the variant then holds a Script.
    ASSERT_TRUE(std::holds_alternative<engine::Script>(parsed)) << std::get<engine::ScriptError>(parsed).message;
    const auto& s = std::get<engine::Script>(parsed);
    // Eleven lines, less one comment and one blank.
    ASSERT_EQ(s.size(), 9u);
    EXPECT_EQ(s[0].kind, Kind::Wait);
    EXPECT_DOUBLE_EQ(s[0].seconds, 1.5);
    EXPECT_EQ(s[0].line, 2);
    EXPECT_EQ(s[1].kind, Kind::WaitFrames);
    EXPECT_EQ(s[1].frames, 3);
    EXPECT_EQ(s[1].line, 4);
    EXPECT_EQ(s[2].name, "Button-StartGame");
    EXPECT_EQ(s[3].kind, Kind::Tap);
    EXPECT_FLOAT_EQ(s[3].x, 960.0f);
    EXPECT_FLOAT_EQ(s[3].y, 540.5f);
    EXPECT_EQ(s[4].name, "left");
    EXPECT_EQ(s[5].name, "ReceiveRewardFromAndroid");
    EXPECT_EQ(s[5].argument, "Reward");
    // A missing argument is kept apart from an empty one.
    EXPECT_EQ(s[6].argument, std::nullopt);
    EXPECT_EQ(s[7].kind, Kind::Screenshot);
    EXPECT_EQ(s[7].name, "out/level.png");
    EXPECT_EQ(s[8].kind, Kind::Quit);
    EXPECT_EQ(s[8].line, 11);
}

TEST(ScriptParse, ReadsTheScreenAndLifecycleCommands) {
    auto parsed = engine::ParseScript("resize 1080 1920\nbackground\nforeground\nkey AC_BACK\n");
    ASSERT_TRUE(std::holds_alternative<engine::Script>(parsed)) << std::get<engine::ScriptError>(parsed).message;
    const auto& s = std::get<engine::Script>(parsed);
    // The line end after the last command does not add a fifth.
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].kind, Kind::Resize);
    EXPECT_EQ(s[0].width, 1080);
    EXPECT_EQ(s[0].height, 1920);
    EXPECT_EQ(s[1].kind, Kind::Background);
    EXPECT_EQ(s[2].kind, Kind::Foreground);
    EXPECT_EQ(s[3].kind, Kind::Key);
    EXPECT_EQ(s[3].name, "AC_BACK");
}

TEST(ScriptParse, TheFirstBadLineIsReportedWithItsNumber) {
    // Each text is paired with the line to be reported and a fragment of the message. Several sit
    // at a limit: 1e400 is too large for a double, 9223372036854775808 is one more than a signed
    // 64-bit integer holds, and a width of 8 is under the minimum of 16. The final text has two
    // bad lines, 4 and 5, and only the first may be reported.
    struct Case {
        const char* text;
        int line;
        const char* says;
    } cases[] = {
        {"wait 1\njump 3\n", 2, "unknown command 'jump'"},
        {"wait\n", 1, "missing the number of seconds"},
        {"wait -1\n", 1, "0 or more"},
        {"wait nan\n", 1, "not a number of seconds"},
        {"wait inf\n", 1, "not a number of seconds"},
        {"wait 1e400\n", 1, "not a number of seconds"},
        {"wait-frames 9223372036854775808\n", 1, "not a whole number of frames"},
        {"wait 1 2\n", 1, "unexpected '2'"},
        {"\n\nwait-frames 1.5\n", 3, "whole number"},
        {"click\n", 1, "missing the button name"},
        {"tap 10\n", 1, "missing the pixel"},
        {"tap a b\n", 1, "not a pixel position"},
        {"key\n", 1, "missing the key name"},
        {"key f13\n", 1, "unknown key 'f13'"},
        {"host\n", 1, "missing the method name"},
        {"screenshot   # no file\n", 1, "missing the file name"},
        {"quit now\n", 1, "unexpected 'now'"},
        {"resize 800\n", 1, "missing the size"},
        {"resize 800 x\n", 1, "not a size in pixels"},
        {"resize 8 600\n", 1, "each from 16 to 8192"},
        {"resize 800 600.5\n", 1, "not a size in pixels"},
        {"resize 800 600 2\n", 1, "unexpected '2'"},
        {"background now\n", 1, "unexpected 'now'"},
        {"wait 1\nwait 2\nclick A\nbogus\nalso-bogus\n", 4, "bogus"},
    };
    for (const Case& c : cases) {
        auto parsed = engine::ParseScript(c.text);
        ASSERT_TRUE(std::holds_alternative<engine::ScriptError>(parsed)) << c.text;
        const auto& e = std::get<engine::ScriptError>(parsed);
        EXPECT_EQ(e.line, c.line) << c.text;
        // Only a part of the message is compared, so the rest of its wording can change without
        // breaking the table.
        EXPECT_NE(e.message.find(c.says), std::string::npos) << c.text << " -> " << e.message;
    }
}

TEST(ScriptParse, AMissingFileOrAFolderIsAnErrorNamingIt) {
    // The second path exists but is a folder. On Linux a folder can be opened as a file stream and
    // fails only when read, so a successful open is not proof enough.
    for (std::string path : {std::string("/nonexistent/script.txt"), ::testing::TempDir()}) {
        auto loaded = engine::LoadScript(path);
        ASSERT_TRUE(std::holds_alternative<engine::ScriptError>(loaded)) << path << " read as a script";
        EXPECT_EQ(std::get<engine::ScriptError>(loaded).line, 0);
        EXPECT_NE(std::get<engine::ScriptError>(loaded).message.find(path), std::string::npos);
    }
}

}  // namespace
