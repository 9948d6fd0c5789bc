/*
 * Checks that a record survives being written as XML and read back, and that text which does not
 * fit the record is refused with a message saying where. The first test fills a `Sheet`, passes it
 * through WriteXml and ReadXml and compares the two, then reads a document with a single field.
 * The second hands ReadXml broken text and looks for the expected words in the XmlError it throws.
 * A sound document with another root element is no error: it gives an empty optional.
 */
#include <gtest/gtest.h>

#include "engine/xml/xml_record.h"
#include "tests/support/every_field_record.h"

namespace xml_test {
namespace {

using test::Line;
using test::Shade;
using test::Sheet;

TEST(XmlRecord, RoundTripsEveryKindOfField) {
    Sheet sheet;
    sheet.title = "007";  // reads like a number, stays a string
    sheet.done = true;
    // The integers sit where a wrong type would show: -128 and 65535 are the limits of their
    // widths, 4000000000 does not fit a signed 32-bit number, 2^40 needs more than 32 bits, and
    // 2^63 is one more than a signed 64-bit number can hold.
    sheet.tiny = -128;
    sheet.port = 65535;
    sheet.number = -12;
    sheet.amount = 4000000000u;
    sheet.big = 1LL << 40;
    sheet.huge = 1ULL << 63;
    sheet.weight = 0.25f;
    sheet.ratio = 0.1;
    sheet.shade = Shade::Blue;
    sheet.size = {-1.0f, 0.5f};
    sheet.where = {1.5f, -2.0f, 3.25f};
    sheet.turn = {0.0f, 0.0f, 0.5f, 0.75f};
    sheet.area = {1.0f, 2.0f, 30.0f, 40.0f};
    sheet.tint = {0.2f, 0.4f, 0.6f, 1.0f};
    sheet.head = {"  spaced  ", 3, 1.0f, {"true", ""}};
    sheet.lines = {{"你好 <&> \"q\"", -1, 2.5f, {}}, {"", 0, 0.0f, {"x"}}};
    sheet.scores = {3, 2, 1};
    // The empty inner list has to come back as an empty list in its place, not disappear.
    sheet.grid = {{1.0f, 2.0f}, {}};

    std::string text = engine::WriteXml(sheet);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<Sheet>", 0), 0u) << text;
    EXPECT_NE(text.find("<title>007</title>"), std::string::npos) << text;
    EXPECT_NE(text.find("<shade>Blue</shade>"), std::string::npos) << text;
    EXPECT_NE(text.find("你好"), std::string::npos) << "UTF-8 bytes, whatever the declaration says";
    std::optional<Sheet> back = engine::ReadXml<Sheet>(text, "sheet.xml");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, sheet) << text;
    EXPECT_EQ(back->head.text, "  spaced  ");
    EXPECT_EQ(back->head.tags, (std::vector<std::string>{"true", ""}));

    // Fields a document leaves out keep their defaults.
    std::optional<Sheet> partial = engine::ReadXml<Sheet>("<Sheet><number>4</number></Sheet>", "p.xml");
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->number, 4);
    EXPECT_EQ(partial->title, "none");
}

TEST(XmlRecord, BrokenDocumentsNameTheSourceAndThePlace) {
    struct Case {
        const char* what;
        std::string text;
        std::string says;
    } cases[] = {
        {"cut short", "<?xml version=\"1.0\"?>\n<Sheet>\n  <title>a</title>\n",
         "sheet.xml: Start-end tags mismatch at line 3"},
        {"empty", "", "sheet.xml: No document element found"},
        {"not xml", "{ \"title\": 1 }", "sheet.xml: No document element found"},
        {"unknown element", "<Sheet><colour>1</colour></Sheet>",
         "sheet.xml: element <Sheet>: unknown field 'colour' of"},
        {"wrong value", "<Sheet><number>1.5</number></Sheet>", "field 'number': expected a whole number"},
        {"nested wrong value", "<Sheet><lines><Item><seconds>soon</seconds></Item></lines></Sheet>",
         "field 'lines': [0]: field 'seconds': expected a number, found a string"},
        {"bad member", "<Sheet><shade>Odd</shade></Sheet>", "field 'shade': unknown member 'Odd'"},
        {"too large", "<Sheet><number>99999999999</number></Sheet>",
         "sheet.xml: element <Sheet>: field 'number': 99999999999 is out of range (-2147483648 to 2147483647)"},
        {"list item too small", "<Sheet><scores><int>-99999999999</int></scores></Sheet>",
         "field 'scores': [0]: -99999999999 is out of range"},
        {"too large for a byte", "<Sheet><tiny>128</tiny></Sheet>", "field 'tiny': 128 is out of range (-128 to 127)"},
        {"below zero for an unsigned field", "<Sheet><amount>-1</amount></Sheet>",
         "field 'amount': -1 is out of range (0 to 4294967295)"},
        {"beyond 64 bits", "<Sheet><big>99999999999999999999</big></Sheet>", "field 'big': 1e+20 is out of range"},
    };
    // The expected text is a part of the message, read from the outside in: a bad value in the
    // first line of `lines` is reported as the field, then [0], then the inner field. A document
    // that reads without throwing reaches ADD_FAILURE.
    for (auto& c : cases) {
        try {
            engine::ReadXml<Sheet>(c.text, "sheet.xml");
            ADD_FAILURE() << c.what << ": read";
        } catch (const engine::XmlError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.what << ": " << e.what();
        }
    }
    EXPECT_FALSE(engine::ReadXml<Sheet>("<Line><text>a</text></Line>", "line.xml")) << "another record's document";
}

}  // namespace
}  // namespace xml_test
