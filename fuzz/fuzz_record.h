// The described classes the fuzz targets read into: a component with every kind of field a
// template can set, and a record with every kind of field a document can hold.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/assets/template.h"
#include "engine/math/vector.h"
#include "engine/reflect/class_builder.h"
#include "engine/scene/component.h"

namespace fuzz {

// Gives reflection a nest of shapes to fill: a Part holds a Sheet, and a Sheet holds Entry values
// both singly and in a list. Each class binds text keys to member pointers in its static Describe,
// so a value found under a key reaches the C++ member. Side, being an enum, takes its names from
// the EnumDescription specialisation at the end instead. A member added without a Field call of
// its own stays unbound.
enum class Side { Left, Right };

struct Entry {
    std::string text;
    int count = 0;
    float weight = 0.0f;
    std::vector<std::string> tags;
    static void Describe(engine::ClassBuilder<Entry>& c) {
        c.Field("text", &Entry::text);
        c.Field("count", &Entry::count);
        c.Field("weight", &Entry::weight);
        c.Field("tags", &Entry::tags);
    }
};

struct Sheet {
    std::string title;
    bool done = false;
    Side side = Side::Left;
    engine::Vec3 where;
    engine::Color tint;
    Entry head;
    std::vector<Entry> entries;
    // A list whose elements are lists themselves, so the inner rows may differ in length.
    std::vector<std::vector<int>> grid;
    engine::Ref<engine::SceneObject> target;
    static void Describe(engine::ClassBuilder<Sheet>& c) {
        c.Field("title", &Sheet::title);
        c.Field("done", &Sheet::done);
        c.Field("side", &Sheet::side);
        c.Field("where", &Sheet::where);
        c.Field("tint", &Sheet::tint);
        c.Field("head", &Sheet::head);
        c.Field("entries", &Sheet::entries);
        c.Field("grid", &Sheet::grid);
        c.Field("target", &Sheet::target);
    }
};

class Part : public engine::Component {
public:
    Sheet sheet;
    engine::Ref<Part> peer;
    // Held by shared_ptr, so the sprite stays alive at least as long as this Part points to it.
    std::shared_ptr<engine::Sprite> sprite;
    std::shared_ptr<engine::Template> spawn;
    static void Describe(engine::ClassBuilder<Part>& c) {
        c.Base<engine::Component>();
        c.ComponentFactory();
        c.Field("sheet", &Part::sheet);
        c.Field("peer", &Part::peer);
        c.Field("sprite", &Part::sprite);
        c.Field("spawn", &Part::spawn);
    }
};

}  // namespace fuzz

template <>
struct engine::EnumDescription<fuzz::Side> {
    // A new Side value needs a row here as well to get a name.
    static constexpr std::pair<fuzz::Side, const char*> members[] = {{fuzz::Side::Left, "Left"},
                                                                     {fuzz::Side::Right, "Right"}};
};
