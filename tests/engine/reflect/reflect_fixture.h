// Shared by the reflection tests: a small module of described classes — a component with a base,
// the shared record of every field kind (its nested record registered here, the record itself
// not) — and a context that resolves reference paths.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/module.h"
#include "engine/reflect/module.h"
#include "engine/scene/world.h"
#include "tests/support/every_field_record.h"
#include "tests/support/world_fixture.h"

namespace reflect_test {

using test::Line;
using test::Shade;
using test::Sheet;

struct Marker {
    std::string text;
};

// The protected constructor and the lack of a factory mean it exists only as the base of another
// class, which the factory tests rely on.
class BasePart : public engine::Component {
public:
    int baseValue = 0;
    engine::Ref<engine::SceneObject> target;
    void Poke() { ++pokes; }
    void Add(int n) { pokes += n; }
    // Counts the calls made through Poke and Add. It is not described as a field, so it does not
    // appear in field lists or saved JSON.
    int pokes = 0;
    // The order of the Field calls is the order in which the fields are listed.
    static void Describe(engine::ClassBuilder<BasePart>& c) {
        c.Base<engine::Component>();
        c.Field("baseValue", &BasePart::baseValue);
        c.Field("target", &BasePart::target);
        c.Method("Poke", &BasePart::Poke);
        c.Method("Add", &BasePart::Add);
    }

protected:
    BasePart() = default;
};

class Part : public BasePart {
public:
    int value = 0;
    Shade shade = Shade::Green;
    engine::Ref<BasePart> partner;
    static void Describe(engine::ClassBuilder<Part>& c) {
        c.Base<BasePart>();
        c.Annotate<MarkerAnnotation>("tagged");
        c.ComponentFactory();
        // Built with new because the constructor is private: this lambda sits inside Part and may
        // call it, while std::make_unique could not. The signature names Component as the result,
        // so asking for a BasePart finds nothing.
        c.Factory<engine::Component, int>([](int v) {
            auto p = std::unique_ptr<Part>(new Part());
            p->value = v;
            return p;
        });
        c.Field("value", &Part::value);
        c.Field("shade", &Part::shade);
        c.Field("partner", &Part::partner);
    }
    struct MarkerAnnotation : engine::Annotation {
        explicit MarkerAnnotation(std::string t) : text(std::move(t)) {}
        std::string text;
    };

private:
    friend class engine::FactoryAccess;  // the default factory
    Part() = default;
};

// Differs from the other components in being marked non-public, and derives from Component
// directly so that it is unrelated to BasePart.
class Hidden : public engine::Component {
public:
    static void Describe(engine::ClassBuilder<Hidden>& c) {
        c.Base<engine::Component>();
        c.NonPublic();
    }
};

// May be called any number of times in a process, since defining or adding again returns what is
// there. The order of the Add calls is the order the module lists its classes in.
inline const engine::Module& RegisterTestModule() {
    engine::RegisterEngineModule();
    engine::Module& m = engine::Module::Define("Reflect-Tests");
    m.Add<BasePart>("tests.reflect.BasePart");
    m.Add<Part>("tests.reflect.Part");
    m.Add<Hidden>("tests.reflect.Hidden");
    m.Add<Line>("tests.reflect.Line");
    return m;
}

// The shared world fixture with the test module registered.
class ReflectTest : public test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        RegisterTestModule();
    }
};

// Resolves reference paths through a table, both ways.
class TableContext : public engine::LoadContext, public engine::SaveContext {
public:
    std::map<std::string, engine::SceneObject*> paths;

    // An unknown path gives null, which the loader reports as a reference that names nothing.
    engine::SceneObject* ResolveObject(const std::string& path) override {
        auto it = paths.find(path);
        return it == paths.end() ? nullptr : it->second;
    }
    // Looks for the target among the objects first and then among their components, returning the
    // carrier's path for a component. Paths are tried in sorted order, so an object listed twice
    // is given the first of them. A target found in neither search gives an empty path.
    std::string ReferencePath(const engine::Object& target) override {
        for (auto& [path, object] : paths)
            if (object == &target) return path;
        for (auto& [path, object] : paths)
            for (auto& c : object->Components())
                if (c.get() == &target) return path;
        return {};
    }
};

}  // namespace reflect_test
