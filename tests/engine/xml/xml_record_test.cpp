#include <gtest/gtest.h>

#include "engine/xml/xml_record.h"

namespace xml_test {

enum class Kind { Plain, Fancy };

struct Line {
    std::string text;
    float seconds = 0.0f;
    std::vector<std::string> tags;
    bool operator==(const Line&) const = default;
    static void Describe(engine::ClassBuilder<Line>& c) {
        c.Field("text", &Line::text);
        c.Field("seconds", &Line::seconds);
        c.Field("tags", &Line::tags);
    }
};

struct Sheet {
    std::string title = "none";
    int number = 0;
    long long big = 0;
    double ratio = 0.0;
    bool done = false;
    Kind kind = Kind::Plain;
    engine::Vec3 where;
    engine::Color tint;
    Line head;
    std::vector<Line> lines;
    std::vector<int> scores;
    std::vector<std::vector<float>> grid;
    bool operator==(const Sheet& o) const {
        return title == o.title && number == o.number && big == o.big && ratio == o.ratio && done == o.done &&
               kind == o.kind && where.x == o.where.x && where.z == o.where.z && tint.g == o.tint.g && head == o.head &&
               lines == o.lines && scores == o.scores && grid == o.grid;
    }
    static void Describe(engine::ClassBuilder<Sheet>& c) {
        c.Field("title", &Sheet::title);
        c.Field("number", &Sheet::number);
        c.Field("big", &Sheet::big);
        c.Field("ratio", &Sheet::ratio);
        c.Field("done", &Sheet::done);
        c.Field("kind", &Sheet::kind);
        c.Field("where", &Sheet::where);
        c.Field("tint", &Sheet::tint);
        c.Field("head", &Sheet::head);
        c.Field("lines", &Sheet::lines);
        c.Field("scores", &Sheet::scores);
        c.Field("grid", &Sheet::grid);
    }
};

}  // namespace xml_test

template <>
struct engine::EnumDescription<xml_test::Kind> {
    static constexpr std::pair<xml_test::Kind, const char*> members[] = {{xml_test::Kind::Plain, "Plain"},
                                                                         {xml_test::Kind::Fancy, "Fancy"}};
};

namespace xml_test {
namespace {

TEST(XmlRecord, RoundTripsEveryKindOfField) {
    Sheet sheet;
    sheet.title = "007";  // reads like a number, stays a string
    sheet.number = -12;
    sheet.big = 1LL << 40;
    sheet.ratio = 0.1;
    sheet.done = true;
    sheet.kind = Kind::Fancy;
    sheet.where = {1.5f, -2.0f, 3.25f};
    sheet.tint = {0.2f, 0.4f, 0.6f, 1.0f};
    sheet.head = {"  spaced  ", 1.0f, {"true", ""}};
    sheet.lines = {{"你好 <&> \"q\"", 2.5f, {}}, {"", 0.0f, {"x"}}};
    sheet.scores = {3, 2, 1};
    sheet.grid = {{1.0f, 2.0f}, {}};

    std::string text = engine::WriteXml(sheet);
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<Sheet>", 0), 0u) << text;
    EXPECT_NE(text.find("<title>007</title>"), std::string::npos) << text;
    EXPECT_NE(text.find("<kind>Fancy</kind>"), std::string::npos) << text;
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
        {"bad member", "<Sheet><kind>Odd</kind></Sheet>", "field 'kind': unknown member 'Odd'"},
        {"too large", "<Sheet><number>99999999999</number></Sheet>",
         "sheet.xml: element <Sheet>: field 'number': 99999999999 is out of range (-2147483648 to 2147483647)"},
        {"list item too small", "<Sheet><scores><int>-99999999999</int></scores></Sheet>",
         "field 'scores': [0]: -99999999999 is out of range"},
        {"beyond 64 bits", "<Sheet><big>99999999999999999999</big></Sheet>", "field 'big': 1e+20 is out of range"},
    };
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
