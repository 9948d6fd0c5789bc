// Field descriptions: load and save of every value kind, references, and the errors that
// name the field that failed.
#include "reflect_fixture.h"

namespace reflect_test {
namespace {

using engine::Json;

Json ShapeJson() {
    return Json::parse(R"({
        "name": "kite", "filled": true, "weight": 2.5, "shade": "Blue",
        "origin": {"x": 1, "y": -2},
        "corners": [{"x": 0, "y": 0}, {"x": 3, "y": 4}],
        "tags": [7, 8],
        "size": [1.5, 2],
        "tint": [0.5, 0.25, 1]
    })");
}

TEST(FieldTest, RecordRoundTripsThroughJson) {
    engine::PlainContext ctx;
    Shape shape;
    engine::FieldCodec<Shape>::Load(shape, ShapeJson(), ctx);
    EXPECT_EQ(shape.name, "kite");
    EXPECT_TRUE(shape.filled);
    EXPECT_FLOAT_EQ(shape.weight, 2.5f);
    EXPECT_EQ(shape.shade, Shade::Blue);
    EXPECT_EQ(shape.origin, (Point{1, -2}));
    EXPECT_EQ(shape.corners, (std::vector<Point>{{0, 0}, {3, 4}}));
    EXPECT_EQ(shape.tags, (std::vector<int>{7, 8}));
    EXPECT_EQ(shape.size, (engine::Vec2{1.5f, 2.0f}));
    EXPECT_EQ(shape.tint, (engine::Color{0.5f, 0.25f, 1.0f, 1.0f}));

    Json saved = engine::FieldCodec<Shape>::Save(shape, ctx);
    Json expected = ShapeJson();
    expected["tint"] = {0.5, 0.25, 1.0, 1.0};
    expected["size"] = {1.5, 2.0};
    EXPECT_EQ(saved, expected) << saved.dump();
    EXPECT_EQ(saved["shade"], "Blue") << "enumerations are saved by name";
}

TEST(FieldTest, LoadKeepsFieldsTheJsonLeavesOut) {
    engine::PlainContext ctx;
    Shape shape;
    shape.name = "kept";
    shape.tags = {1};
    engine::FieldCodec<Shape>::Load(shape, Json{{"weight", 3}}, ctx);
    EXPECT_EQ(shape.name, "kept");
    EXPECT_EQ(shape.tags, std::vector<int>{1});
    EXPECT_FLOAT_EQ(shape.weight, 3.0f) << "a whole number is a valid float";
}

TEST(FieldTest, ColourAcceptsHexText) {
    engine::PlainContext ctx;
    engine::Color c;
    engine::FieldCodec<engine::Color>::Load(c, "#ff000080", ctx);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 0.0f);
    EXPECT_NEAR(c.a, 128.0f / 255.0f, 1e-6);
    engine::FieldCodec<engine::Color>::Load(c, "#00Ff00", ctx);
    EXPECT_FLOAT_EQ(c.g, 1.0f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
}

TEST(FieldTest, ErrorsNameTheFieldAndWhatWasWrong) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({"nmae": "x"})", "unknown field 'nmae' of "},
        {R"({"name": 3})", "field 'name': expected a string, found a number"},
        {R"({"filled": 1})", "field 'filled': expected true or false, found a number"},
        {R"({"weight": "heavy"})", "field 'weight': expected a number, found a string"},
        {R"({"origin": {"x": 1.5}})", "field 'origin': field 'x': expected a whole number, found a number"},
        {R"({"origin": {"x": 99999999999}})",
         "field 'origin': field 'x': 99999999999 is out of range (-2147483648 to 2147483647)"},
        {R"({"weight": 1e39})", "field 'weight': 1e+39 is out of range"},
        {R"({"origin": {"z": 1}})", "field 'origin': unknown field 'z' of tests.reflect.Point"},
        {R"({"origin": [1, 2]})",
         "field 'origin': expected an object of fields for tests.reflect.Point, found an array"},
        {R"({"corners": [{"x": 1}, {"y": "2"}]})",
         "field 'corners': [1]: field 'y': expected a whole number, found a string"},
        {R"({"tags": 4})", "field 'tags': expected an array, found a number"},
        {R"({"shade": "Purple"})", "field 'shade': unknown member 'Purple' (known: Red, Green, Blue)"},
        {R"({"shade": 2})", "field 'shade': expected a member name, found a number"},
        {R"({"size": [1]})", "field 'size': expected an array of 2 numbers, found an array"},
        {R"({"tint": "#12345"})", "field 'tint': expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"#12345\""},
        {R"({"tint": [1, "g", 0]})", "field 'tint': expected a number at [1]"},
        {R"({"tint": [1, 0, -1e39]})", "field 'tint': [2]: -1e+39 is out of range"},
        {R"({"size": [1e39, 0]})", "field 'size': [0]: 1e+39 is out of range"},
    };
    RegisterTestModule();
    for (const Case& c : cases) {
        engine::PlainContext ctx;
        Shape shape;
        shape.tags = {5};
        try {
            engine::FieldCodec<Shape>::Load(shape, Json::parse(c.json), ctx);
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const engine::ContentError& e) {
            EXPECT_THAT(e.what(), ::testing::StartsWith(c.message)) << c.json;
        }
        EXPECT_EQ(shape.tags, std::vector<int>{5}) << "a failed array load leaves the old value: " << c.json;
    }
}

// What loading `text` into a T gives: the value read again as JSON, or the error.
template <class T>
std::string LoadAs(const char* text) {
    engine::PlainContext ctx;
    T value{};
    try {
        engine::FieldCodec<T>::Load(value, Json::parse(text), ctx);
        return Json(value).dump();
    } catch (const engine::ContentError& e) {
        return e.what();
    }
}

TEST(FieldTest, NumbersBeyondTheirTypeAreErrorsNeverWrappedValues) {
    struct Case {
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

class ObjectFieldTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestModule(); }
    Part& AddPart(engine::SceneObject& object) {
        return static_cast<Part&>(object.AddComponent(engine::FindClass<Part>()->Create<engine::Component>()));
    }
    engine::World world;
};

TEST_F(ObjectFieldTest, ComponentFieldsLoadThroughTheirBaseAndResolveReferences) {
    auto& root = world.CreateObject("Root");
    auto& other = world.CreateObject("Other", &root.GetTransform());
    Part& part = AddPart(root);
    Part& otherPart = AddPart(other);
    TableContext ctx;
    ctx.paths = {{"", &root}, {"Other", &other}};

    engine::LoadFields(
        part, Json{{"baseValue", 4}, {"value", 9}, {"shade", "Red"}, {"target", "Other"}, {"partner", "Other"}}, ctx);
    EXPECT_EQ(part.baseValue, 4);
    EXPECT_EQ(part.value, 9);
    EXPECT_EQ(part.shade, Shade::Red);
    EXPECT_EQ(part.target.Get(), &other);
    EXPECT_EQ(part.partner.Get(), &otherPart) << "a component reference names the object that carries it";

    Json saved = engine::SaveFields(part, ctx);
    EXPECT_EQ(saved,
              (Json{{"baseValue", 4}, {"target", "Other"}, {"value", 9}, {"shade", "Red"}, {"partner", "Other"}}))
        << saved.dump();

    engine::LoadFields(part, Json{{"target", nullptr}}, ctx);
    EXPECT_FALSE(part.target);
}

TEST_F(ObjectFieldTest, ReferenceErrorsNameThePath) {
    auto& root = world.CreateObject("Root");
    auto& bare = world.CreateObject("Bare", &root.GetTransform());
    Part& part = AddPart(root);
    TableContext ctx;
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
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST_F(ObjectFieldTest, UndescribedObjectsAreRefused) {
    class Plain : public engine::Component {};
    auto& plain = world.CreateObject("P").AddComponent<Plain>();
    engine::PlainContext ctx;
    EXPECT_THROW(engine::LoadFields(plain, Json::object(), ctx), engine::ContentError);
    EXPECT_THROW(engine::SaveFields(plain, ctx), engine::ContentError);
}

}  // namespace
}  // namespace reflect_test
