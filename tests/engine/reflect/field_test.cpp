// Field descriptions: load and save of every value kind, references, and the errors that
// name the field that failed.
#include "reflect_fixture.h"

namespace reflect_test {
namespace {

using engine::Json;

// Every field of the shared record, as a template would write it.
Json SheetJson() {
    // Several numbers sit at the edge of their type: -128, 65535 and 18446744073709551615 are the
    // last that fit. The colour has three components on purpose, to show that the fourth is filled
    // in.
    return Json::parse(R"({
        "title": "kite", "done": true, "tiny": -128, "port": 65535, "number": -7,
        "amount": 4000000000, "big": 1099511627776, "huge": 18446744073709551615,
        "weight": 2.5, "ratio": 0.1, "shade": "Blue",
        "size": [1.5, 2], "where": [1, -2, 3], "turn": [0, 0, 0.5, 0.75], "area": [0, 1, 40, 30],
        "tint": [0.5, 0.25, 1],
        "head": {"text": "top", "count": 1, "seconds": -2, "tags": ["a"]},
        "lines": [{"text": "", "count": 0, "seconds": 0, "tags": []},
                  {"text": "b", "count": 3, "seconds": 4, "tags": ["c", "d"]}],
        "scores": [7, 8],
        "grid": [[1, 2], []],
        "target": null
    })");
}

// Checks each member after loading, then saves the record and compares the whole result with the
// input, so that a field lost or changed on either way shows up.
TEST(FieldTest, RecordRoundTripsThroughJson) {
    engine::PlainContext ctx;
    Sheet sheet;
    engine::FieldCodec<Sheet>::Load(sheet, SheetJson(), ctx);
    EXPECT_EQ(sheet.title, "kite");
    EXPECT_TRUE(sheet.done);
    EXPECT_EQ(sheet.tiny, -128);
    EXPECT_EQ(sheet.port, 65535);
    EXPECT_EQ(sheet.number, -7);
    EXPECT_EQ(sheet.amount, 4000000000u);
    // 1099511627776 is 2 to the power 40, so a value cut to 32 bits would come out as 0.
    EXPECT_EQ(sheet.big, 1LL << 40);
    EXPECT_EQ(sheet.huge, UINT64_MAX);
    EXPECT_FLOAT_EQ(sheet.weight, 2.5f);
    EXPECT_DOUBLE_EQ(sheet.ratio, 0.1);
    EXPECT_EQ(sheet.shade, Shade::Blue);
    EXPECT_EQ(sheet.size, (engine::Vec2{1.5f, 2.0f}));
    EXPECT_EQ(sheet.where, (engine::Vec3{1.0f, -2.0f, 3.0f}));
    EXPECT_EQ(sheet.turn, (engine::Quat{0.0f, 0.0f, 0.5f, 0.75f}));
    EXPECT_EQ(sheet.area, (engine::Rect{0.0f, 1.0f, 40.0f, 30.0f}));
    // With three numbers given, alpha becomes 1.
    EXPECT_EQ(sheet.tint, (engine::Color{0.5f, 0.25f, 1.0f, 1.0f}));
    EXPECT_EQ(sheet.head, (Line{"top", 1, -2.0f, {"a"}}));
    EXPECT_EQ(sheet.lines, (std::vector<Line>{{}, {"b", 3, 4.0f, {"c", "d"}}}));
    EXPECT_EQ(sheet.scores, (std::vector<int>{7, 8}));
    EXPECT_EQ(sheet.grid, (std::vector<std::vector<float>>{{1.0f, 2.0f}, {}}));
    EXPECT_FALSE(sheet.target);

    Json saved = engine::FieldCodec<Sheet>::Save(sheet, ctx);
    Json expected = SheetJson();
    // Saving writes all four components, so this is the one place where the output differs from
    // the input. Elsewhere a 2 saved as 2.0 still matches, because Json compares numbers by value.
    expected["tint"] = {0.5, 0.25, 1.0, 1.0};
    EXPECT_EQ(saved, expected) << saved.dump();
    EXPECT_EQ(saved["shade"], "Blue") << "enumerations are saved by name";
}

// Loading writes into an existing object and touches only the fields named in the JSON, so values
// set beforehand act as defaults.
TEST(FieldTest, LoadKeepsFieldsTheJsonLeavesOut) {
    engine::PlainContext ctx;
    Sheet sheet;
    sheet.title = "kept";
    sheet.scores = {1};
    engine::FieldCodec<Sheet>::Load(sheet, Json{{"weight", 3}}, ctx);
    EXPECT_EQ(sheet.title, "kept");
    EXPECT_EQ(sheet.scores, std::vector<int>{1});
    EXPECT_FLOAT_EQ(sheet.weight, 3.0f) << "a whole number is a valid float";
}

TEST(FieldTest, ColourAcceptsHexText) {
    engine::PlainContext ctx;
    engine::Color c;
    // The fourth pair is alpha: 80 in hex is 128, and 128 / 255 is about 0.502.
    engine::FieldCodec<engine::Color>::Load(c, "#ff000080", ctx);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 0.0f);
    EXPECT_NEAR(c.a, 128.0f / 255.0f, 1e-6);
    // Loads into the same colour, whose alpha is still 128 / 255, to show that six digits set
    // alpha to 1 and do not keep the old one. Capital and small digits may be mixed.
    engine::FieldCodec<engine::Color>::Load(c, "#00Ff00", ctx);
    EXPECT_FLOAT_EQ(c.g, 1.0f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
}

// Messages are built from the outside in: each record adds its field name and each array its
// index, counted from zero. A text count in the second line gives "field 'lines': [1]: field
// 'count': ..." followed by the reason.
TEST(FieldTest, ErrorsNameTheFieldAndWhatWasWrong) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({"nmae": "x"})", "unknown field 'nmae' of "},
        {R"({"title": 3})", "field 'title': expected a string, found a number"},
        {R"({"done": 1})", "field 'done': expected true or false, found a number"},
        {R"({"weight": "heavy"})", "field 'weight': expected a number, found a string"},
        {R"({"head": {"count": 1.5}})", "field 'head': field 'count': expected a whole number, found a number"},
        {R"({"head": {"count": 99999999999}})",
         "field 'head': field 'count': 99999999999 is out of range (-2147483648 to 2147483647)"},
        {R"({"tiny": 128})", "field 'tiny': 128 is out of range (-128 to 127)"},
        {R"({"port": -1})", "field 'port': -1 is out of range (0 to 65535)"},
        {R"({"amount": -1})", "field 'amount': -1 is out of range (0 to 4294967295)"},
        {R"({"huge": 18446744073709551616})", "field 'huge': 1.8446744073709552e+19 is out of range"},
        {R"({"weight": 1e39})", "field 'weight': 1e+39 is out of range"},
        {R"({"head": {"z": 1}})", "field 'head': unknown field 'z' of tests.reflect.Line"},
        {R"({"head": [1, 2]})", "field 'head': expected an object of fields for tests.reflect.Line, found an array"},
        {R"({"lines": [{"count": 1}, {"count": "2"}]})",
         "field 'lines': [1]: field 'count': expected a whole number, found a string"},
        {R"({"scores": 4})", "field 'scores': expected an array, found a number"},
        {R"({"grid": [[1], ["x"]]})", "field 'grid': [1]: [0]: expected a number, found a string"},
        {R"({"shade": "Purple"})", "field 'shade': unknown member 'Purple' (known: Red, Green, Blue)"},
        {R"({"shade": 2})", "field 'shade': expected a member name, found a number"},
        {R"({"size": [1]})", "field 'size': expected an array of 2 numbers, found an array"},
        {R"({"turn": [0, 0, 0]})", "field 'turn': expected an array of 4 numbers, found an array"},
        {R"({"tint": "#12345"})", "field 'tint': expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"#12345\""},
        {R"({"tint": [1, "g", 0]})", "field 'tint': expected a number at [1]"},
        {R"({"tint": [1, 0, -1e39]})", "field 'tint': [2]: -1e+39 is out of range"},
        {R"({"size": [1e39, 0]})", "field 'size': [0]: 1e+39 is out of range"},
        {R"({"area": [0, 0, 1e39, 0]})", "field 'area': [2]: 1e+39 is out of range"},
        {R"({"target": 5})", "field 'target': expected a reference path, found a number"},
    };
    // Gives Line the full name that the messages about 'head' expect. Sheet itself stays
    // unregistered.
    RegisterTestModule();
    for (const Case& c : cases) {
        engine::PlainContext ctx;
        // A fresh record for each case, since a load that fails partway may already have written
        // other fields.
        Sheet sheet;
        sheet.scores = {5};
        try {
            engine::FieldCodec<Sheet>::Load(sheet, Json::parse(c.json), ctx);
            // Reached only when nothing was thrown; it records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const engine::ContentError& e) {
            // Only the start is compared, because some of the expected texts stop early, before
            // the record's name or the permitted range.
            EXPECT_THAT(e.what(), ::testing::StartsWith(c.message)) << c.json;
        }
        // The case with "scores": 4 is the one that puts this to the test: the kind of value has
        // to be checked before the old elements are dropped. In the other cases the array is not
        // named and must stay as it was.
        EXPECT_EQ(sheet.scores, std::vector<int>{5}) << "a failed array load leaves the old value: " << c.json;
    }
}

// What loading `text` into a T gives: the value read again as JSON, or the error.
template <class T>
std::string LoadAs(const char* text) {
    engine::PlainContext ctx;
    T value{};
    try {
        engine::FieldCodec<T>::Load(value, Json::parse(text), ctx);
        // The loaded value is printed, not the input text, so a wrapped number would show. A float
        // is widened to double on the way: -3e38 prints as -3.0000000054977558e+38, the nearest
        // float.
        return Json(value).dump();
    } catch (const engine::ContentError& e) {
        // The error comes back as plain text like a value does, so one table can hold both
        // outcomes.
        return e.what();
    }
}

// Pairs the last value that fits with the first that does not, for instance 127 and 128 for
// int8_t. The parser keeps 9223372036854775808 as an unsigned integer and prints it in full, but
// -9223372036854775809 fits no integer and becomes a double. That double equals the lower bound of
// int64_t exactly, so comparing it with the bounds alone would let it through.
TEST(FieldTest, NumbersBeyondTheirTypeAreErrorsNeverWrappedValues) {
    struct Case {
        // Every LoadAs<T> has the same signature, so a plain function pointer lets one table cover
        // all the types.
        std::string (*load)(const char*);
        const char* text;
        const char* result;
    } cases[] = {
        {LoadAs<int8_t>, "-128", "-128"},
        {LoadAs<int8_t>, "127", "127"},
        {LoadAs<int8_t>, "128", "128 is out of range (-128 to 127)"},
        {LoadAs<int8_t>, "-129", "-129 is out of range (-128 to 127)"},
        {LoadAs<uint8_t>, "255", "255"},
        {LoadAs<uint8_t>, "256", "256 is out of range (0 to 255)"},
        {LoadAs<uint8_t>, "-1", "-1 is out of range (0 to 255)"},
        {LoadAs<int16_t>, "32768", "32768 is out of range (-32768 to 32767)"},
        {LoadAs<uint16_t>, "65536", "65536 is out of range (0 to 65535)"},
        {LoadAs<int32_t>, "2147483647", "2147483647"},
        {LoadAs<int32_t>, "-2147483648", "-2147483648"},
        {LoadAs<int32_t>, "99999999999", "99999999999 is out of range (-2147483648 to 2147483647)"},
        {LoadAs<int32_t>, "-2147483649", "-2147483649 is out of range (-2147483648 to 2147483647)"},
        {LoadAs<uint32_t>, "4294967295", "4294967295"},
        {LoadAs<uint32_t>, "4294967296", "4294967296 is out of range (0 to 4294967295)"},
        {LoadAs<uint32_t>, "-1", "-1 is out of range (0 to 4294967295)"},
        {LoadAs<int64_t>, "9223372036854775807", "9223372036854775807"},
        {LoadAs<int64_t>, "-9223372036854775808", "-9223372036854775808"},
        {LoadAs<int64_t>, "9223372036854775808",
         "9223372036854775808 is out of range (-9223372036854775808 to 9223372036854775807)"},
        {LoadAs<int64_t>, "-9223372036854775809",
         "-9.223372036854776e+18 is out of range (-9223372036854775808 to 9223372036854775807)"},
        {LoadAs<uint64_t>, "18446744073709551615", "18446744073709551615"},
        {LoadAs<uint64_t>, "-1", "-1 is out of range (0 to 18446744073709551615)"},
        {LoadAs<uint64_t>, "18446744073709551616",
         "1.8446744073709552e+19 is out of range (0 to 18446744073709551615)"},
        {LoadAs<int32_t>, "1.0", "expected a whole number, found a number"},
        {LoadAs<float>, "-3e38", "-3.0000000054977558e+38"},
        {LoadAs<float>, "1e39", "1e+39 is out of range (-3.4028234663852886e+38 to 3.4028234663852886e+38)"},
        {LoadAs<float>, "-1e39", "-1e+39 is out of range (-3.4028234663852886e+38 to 3.4028234663852886e+38)"},
        {LoadAs<double>, "1e308", "1e+308"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.load(c.text), c.result) << c.text;
}

class ObjectFieldTest : public ReflectTest {
protected:
    // Part's constructor is private, so the component is made by its registered factory. The
    // object takes it over, and the cast holds because that factory builds nothing but a Part.
    Part& AddPart(engine::SceneObject& object) {
        return static_cast<Part&>(object.AddComponent(engine::FindClass<Part>()->Create<engine::Component>()));
    }
};

// Loads a Part whose fields are spread over two classes, follows both kinds of reference through
// the table, and saves the same fields back.
TEST_F(ObjectFieldTest, ComponentFieldsLoadThroughTheirBaseAndResolveReferences) {
    auto& root = world.CreateObject("Root");
    auto& other = world.CreateObject("Other", &root.GetTransform());
    Part& part = AddPart(root);
    Part& otherPart = AddPart(other);
    TableContext ctx;
    // Paths as the table knows them: the empty one is the root itself, "Other" its child. Saving
    // uses the same table in the other direction.
    ctx.paths = {{"", &root}, {"Other", &other}};

    // baseValue and target belong to BasePart, the rest to Part; one call fills both.
    engine::LoadFields(
        part, Json{{"baseValue", 4}, {"value", 9}, {"shade", "Red"}, {"target", "Other"}, {"partner", "Other"}}, ctx);
    EXPECT_EQ(part.baseValue, 4);
    EXPECT_EQ(part.value, 9);
    EXPECT_EQ(part.shade, Shade::Red);
    EXPECT_EQ(part.target.Get(), &other);
    // The path first leads to the object Other, then to the component on it that fits the
    // reference's type, BasePart, which is otherPart.
    EXPECT_EQ(part.partner.Get(), &otherPart) << "a component reference names the object that carries it";

    // target points to an object and partner to a component on it, yet both are saved as "Other",
    // because a component is written as the path of its carrier.
    Json saved = engine::SaveFields(part, ctx);
    EXPECT_EQ(saved,
              (Json{{"baseValue", 4}, {"target", "Other"}, {"value", 9}, {"shade", "Red"}, {"partner", "Other"}}))
        << saved.dump();

    // An explicit null clears the reference set above, whereas leaving the key out would have kept
    // it.
    engine::LoadFields(part, Json{{"target", nullptr}}, ctx);
    EXPECT_FALSE(part.target);
}

TEST_F(ObjectFieldTest, ReferenceErrorsNameThePath) {
    auto& root = world.CreateObject("Root");
    auto& bare = world.CreateObject("Bare", &root.GetTransform());
    Part& part = AddPart(root);
    TableContext ctx;
    // Bare is in the table but has no components, so the partner case gets past the path lookup
    // and fails on the component. "Nowhere" is not in the table and fails at the lookup itself.
    ctx.paths = {{"Bare", &bare}};
    struct Case {
        Json fields;
        const char* message;
    };
    for (const Case& c :
         {Case{Json{{"target", "Nowhere"}}, "field 'target': reference 'Nowhere' names nothing in this file"},
          Case{Json{{"partner", "Bare"}},
               "field 'partner': reference 'Bare' names an object without the wanted component"},
          Case{Json{{"target", 5}}, "field 'target': expected a reference path, found a number"}}) {
        try {
            engine::LoadFields(part, c.fields, ctx);
            ADD_FAILURE() << "no error for " << c.fields.dump();
        } catch (const engine::ContentError& e) {
            // The whole message is compared here, so nothing may follow the reason.
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST_F(ObjectFieldTest, UndescribedObjectsAreRefused) {
    // Has no Describe and is in no module, so there is no description to load or save by. The
    // refusal depends on the type and not the data: even an empty JSON object is turned down.
    class Plain : public engine::Component {};
    auto& plain = world.CreateObject("P").AddComponent<Plain>();
    engine::PlainContext ctx;
    EXPECT_THROW(engine::LoadFields(plain, Json::object(), ctx), engine::ContentError);
    EXPECT_THROW(engine::SaveFields(plain, ctx), engine::ContentError);
}

}  // namespace
}  // namespace reflect_test
