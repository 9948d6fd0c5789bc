/*
 * Runs the built game as a separate process with --check-content and judges it by its exit status
 * and the lines it prints. CheckContent starts the program through the shell and gathers both into
 * a CheckRun, which the tests compare with the shipped content and with two prepared roots.
 * Expected lines are given as beginnings, so the wording after them may change freely.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace assets_test {
namespace {

struct CheckRun {
    // Stays -1 when the program could not be started or did not exit by itself, a value that no
    // test expects.
    int status = -1;
    std::vector<std::string> lines;
};

// Runs the game's content checker and collects what it prints on stdout.
CheckRun CheckContent(const std::string& extraArgs) {
    // The arguments join the command line as they stand, so spaces separate them. Stderr is
    // dropped, which leaves only the reported problems to be read.
    std::string command =
        std::string(CC_BINARY_DIR) + "/bin/cabinet-catch --check-content " + extraArgs + " 2>/dev/null";
    CheckRun run;
    FILE* out = popen(command.c_str(), "r");
    if (!out) return run;
    char buffer[4096];
    // A line of more than 4095 characters comes in several pieces, each stored as an entry of its
    // own. Only the piece that ends the line carries the newline to strip.
    while (fgets(buffer, sizeof buffer, out)) {
        std::string line = buffer;
        if (!line.empty() && line.back() == '\n') line.pop_back();
        run.lines.push_back(line);
    }
    int status = pclose(out);
    // pclose returns a wait status, and the exit code may be taken from it only after a normal
    // exit.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(ContentCheck, TheShippedContentIsSound) {
    CheckRun run = CheckContent("");
    EXPECT_EQ(run.status, 0);
    // Each line becomes a failure of its own, so the test log shows what is wrong and not merely
    // that the status differs.
    for (auto& line : run.lines) ADD_FAILURE() << line;
}

TEST(ContentCheck, EveryProblemOfABrokenRootIsALineNamingFileAndPlace) {
    const std::string root = std::string(CC_TEST_DATA_DIR) + "/broken_root";
    CheckRun run = CheckContent("--resources " + root);
    EXPECT_EQ(run.status, 1);
    // The order of the lines is not checked, and further lines are allowed. The last entry's
    // number is too large for a 32-bit int and has to be refused, not wrapped.
    const std::vector<std::string> expected = {
        root + "/Templates/Cut.json: [json.exception.parse_error.101] parse error at line 2, column 1",
        root +
            "/Templates/NotAComponent.json: object 'NotAComponent', component 'engine.Component': the class is not a "
            "component",
        root + "/Templates/Typo.json: object 'Typo/Inner', component 'NoSuchClass': unknown class",
        root +
            "/Templates/WrongTarget.json: object 'WrongTarget', component 'engine.Canvas': field 'worldCamera': "
            "reference 'Eye' names an object without the wanted component",
        "'" + root + "/Pics/Bad.png' is not a readable PNG picture",
        "'" + root + "/Pics/Cut.png' is not a readable PNG picture",
        "'" + root + "/Pics/Bomb.png' declares 60000 x 60000 pixels, more than a picture may have (8192 on a side",
        "'" + root + "/Pics/Torn.svg' is not a whole SVG document: ",
        "'" + root + "/Sounds/Junk.wav' is not a WAV or OGG sound",
        root +
            "/Levels/Level_1.json: object 'Level_1', component 'Level': field 'LevelData': field "
            "'SuccessCondition': field 'NeedGirlCount': 99999999999 is out of range (-2147483648 to 2147483647)",
    };
    // Status 2 sets a root that cannot be searched apart from status 1, a root that was searched
    // and has problems.
    EXPECT_EQ(CheckContent("--resources " + root + "/no-such-folder").status, 2) << "a root that is no folder";
    // The broken root's own problems, each a line of its own (the shipped root's are checked above).
    for (auto& want : expected) {
        bool found = false;
        // rfind with position 0 can match only at the start of the line, which makes it a test for
        // a beginning.
        for (auto& line : run.lines) found = found || line.rfind(want, 0) == 0;
        EXPECT_TRUE(found) << "no line starts with " << want;
    }
}

TEST(ContentCheck, ATextWithACharacterTheFontLacksIsAProblem) {
    // A dialog line and a text asset, each with one character the shipped font has no glyph for.
    const std::string root = std::string(CC_TEST_DATA_DIR) + "/rare_character";
    CheckRun run = CheckContent("--resources " + root);
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> expected = {
        root + "/Levels/Level_1.json: the text \"你好，龘。\" has '龘' (U+9F98), which the font '",
        root + "/Lines/Note.txt: the text \"A note with \xF0\xA0\x80\x80 in it. \" has '\xF0\xA0\x80\x80' (U+20000)",
    };
    for (auto& want : expected) {
        bool found = false;
        for (auto& line : run.lines) found = found || line.rfind(want, 0) == 0;
        EXPECT_TRUE(found) << "no line starts with " << want;
    }
    // The loop above proves that both characters are reported; this one proves that no other
    // character is. Lines that do not speak of the font pass.
    for (auto& line : run.lines) {
        bool aboutFont = line.find("which the font") != std::string::npos;
        bool expectedLine = line.find("U+9F98") != std::string::npos || line.find("U+20000") != std::string::npos;
        EXPECT_TRUE(!aboutFont || expectedLine) << "only the two missing characters are reported: " << line;
    }
}

}  // namespace
}  // namespace assets_test
