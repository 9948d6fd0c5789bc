// The described classes the reflection, XML and reader tests and the fuzzers share: a record
// with one field of every kind a field description supports, a nested record, and a component
// that adds the kinds only a scene object can hold (references to components, assets).
//
// - `Sheet` is a plain record: it belongs to no module, so its description is built on first use
//   and its XML documents are rooted at <Sheet>. Its defaults differ from a zero value where a
//   test needs to see that a field the input leaves out is kept (`title` is "none").
// - `Line` is the nested record, used once as a field (`head`) and as list items (`lines`).
// - `SheetPart` is a component; a test or fuzzer registers it in a module of its own.
// Header only; nothing here keeps state between tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/assets/template.h"
#include "engine/math/vector.h"
#include "engine/reflect/class_builder.h"
#include "engine/render/rect.h"
#include "engine/scene/component.h"

namespace test {

enum class Shade { Red, Green, Blue };

}  // namespace test

template <>
struct engine::EnumDescription<test::Shade> {
    static constexpr std::pair<test::Shade, const char*> members[] = {
        {test::Shade::Red, "Red"}, {test::Shade::Green, "Green"}, {test::Shade::Blue, "Blue"}};
};

namespace test {

struct Line {
    std::string text;
    int count = 0;
    float seconds = 0.0f;
    std::vector<std::string> tags;
    friend bool operator==(const Line&, const Line&) = default;
    static void Describe(engine::ClassBuilder<Line>& c) {
        c.Field("text", &Line::text);
        c.Field("count", &Line::count);
        c.Field("seconds", &Line::seconds);
        c.Field("tags", &Line::tags);
    }
};

struct Sheet {
    std::string title = "none";
    bool done = false;
    std::int8_t tiny = 0;
    std::uint16_t port = 0;
    int number = 0;
    unsigned amount = 0;
    long long big = 0;
    std::uint64_t huge = 0;
    float weight = 0.0f;
    double ratio = 0.0;
    Shade shade = Shade::Red;
    engine::Vec2 size;
    engine::Vec3 where;
    engine::Quat turn;
    engine::Rect area;
    engine::Color tint;
    Line head;
    std::vector<Line> lines;
    std::vector<int> scores;
    std::vector<std::vector<float>> grid;
    engine::Ref<engine::SceneObject> target;
    friend bool operator==(const Sheet&, const Sheet&) = default;
    static void Describe(engine::ClassBuilder<Sheet>& c) {
        c.Field("title", &Sheet::title);
        c.Field("done", &Sheet::done);
        c.Field("tiny", &Sheet::tiny);
        c.Field("port", &Sheet::port);
        c.Field("number", &Sheet::number);
        c.Field("amount", &Sheet::amount);
        c.Field("big", &Sheet::big);
        c.Field("huge", &Sheet::huge);
        c.Field("weight", &Sheet::weight);
        c.Field("ratio", &Sheet::ratio);
        c.Field("shade", &Sheet::shade);
        c.Field("size", &Sheet::size);
        c.Field("where", &Sheet::where);
        c.Field("turn", &Sheet::turn);
        c.Field("area", &Sheet::area);
        c.Field("tint", &Sheet::tint);
        c.Field("head", &Sheet::head);
        c.Field("lines", &Sheet::lines);
        c.Field("scores", &Sheet::scores);
        c.Field("grid", &Sheet::grid);
        c.Field("target", &Sheet::target);
    }
};

class SheetPart : public engine::Component {
public:
    Sheet sheet;
    engine::Ref<SheetPart> peer;
    std::shared_ptr<engine::Sprite> sprite;
    std::shared_ptr<engine::Template> spawn;
    static void Describe(engine::ClassBuilder<SheetPart>& c) {
        c.Base<engine::Component>();
        c.ComponentFactory();
        c.Field("sheet", &SheetPart::sheet);
        c.Field("peer", &SheetPart::peer);
        c.Field("sprite", &SheetPart::sprite);
        c.Field("spawn", &SheetPart::spawn);
    }
};

}  // namespace test
