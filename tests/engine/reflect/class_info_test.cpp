// Class descriptions: modules in declaration order, bases, factories, annotations, methods.
#include <algorithm>

#include "reflect_fixture.h"

namespace reflect_test {
namespace {

using ClassInfoTest = ReflectTest;

// The order comes from the Add calls in RegisterTestModule, so moving one of those calls changes
// what is expected here.
TEST_F(ClassInfoTest, ModuleListsClassesInDeclarationOrderWithFullNames) {
    const engine::Module* m = engine::Module::Find("Reflect-Tests");
    ASSERT_NE(m, nullptr);
    std::vector<std::string> names;
    for (const engine::ClassInfo* c : m->Classes()) names.push_back(c->FullName());
    EXPECT_THAT(names, ::testing::ElementsAre("tests.reflect.BasePart", "tests.reflect.Part", "tests.reflect.Hidden",
                                              "tests.reflect.Line"));
    const engine::ClassInfo* part = engine::FindClass<Part>();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->Name(), "Part");
    EXPECT_EQ(part->GetModule(), m);
    EXPECT_EQ(engine::Module::Find("No-Such-Module"), nullptr);
}

// Modules are found by name and classes by type. A second Define or Add gives back the existing
// entry, which is what lets every test's set-up register the module again.
TEST_F(ClassInfoTest, DefiningAgainReturnsTheSameModuleAndClass) {
    engine::Module& again = engine::Module::Define("Reflect-Tests");
    EXPECT_EQ(&again, engine::Module::Find("Reflect-Tests"));
    // The new name is ignored, since Part already has an entry; the class count therefore stays at
    // 4.
    const engine::ClassInfo& part = again.Add<Part>("another.Name");
    EXPECT_EQ(&part, engine::FindClass<Part>());
    EXPECT_EQ(part.FullName(), "tests.reflect.Part");
    EXPECT_EQ(again.Classes().size(), 4u);
}

// A class is itself, its base and its base's base, but a base is not its derived class. Hidden
// shares only Component with BasePart, so the two are unrelated.
TEST_F(ClassInfoTest, IsAFollowsTheBaseChain) {
    const engine::ClassInfo& part = *engine::FindClass<Part>();
    const engine::ClassInfo& base = *engine::FindClass<BasePart>();
    const engine::ClassInfo& component = *engine::FindClass<engine::Component>();
    EXPECT_EQ(part.Base(), &base);
    EXPECT_TRUE(part.IsA(part));
    EXPECT_TRUE(part.IsA(base));
    EXPECT_TRUE(part.IsA(component));
    EXPECT_FALSE(base.IsA(part));
    EXPECT_FALSE(engine::FindClass<Hidden>()->IsA(base));
    EXPECT_EQ(engine::FindClass<Line>()->Base(), nullptr);
}

// A factory is looked up by the type it returns together with its argument types. Part registers
// two, both returning Component: one without arguments and one taking an int.
TEST_F(ClassInfoTest, FactoriesAreFoundByTheirExactSignature) {
    const engine::ClassInfo& part = *engine::FindClass<Part>();
    EXPECT_TRUE((part.HasFactory<engine::Component>()));
    EXPECT_TRUE((part.HasFactory<engine::Component, int>()));
    EXPECT_FALSE((part.HasFactory<engine::Component, float>()));
    EXPECT_FALSE((part.HasFactory<BasePart>())) << "the base type is part of the signature";

    auto plain = part.Create<engine::Component>();
    // The argument type is spelled out because it is part of the lookup key.
    auto seven = part.Create<engine::Component, int>(7);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(static_cast<Part&>(*seven).value, 7);
    // No factory takes a float, and the value is not converted to reach the int one; the result is
    // null, not an exception.
    EXPECT_EQ((part.Create<engine::Component, float>(1.0f)), nullptr);
    // BasePart registers no factory at all, so even the plain form gives null.
    EXPECT_EQ(engine::FindClass<BasePart>()->Create<engine::Component>(), nullptr);
}

TEST_F(ClassInfoTest, AnnotationsAndVisibility) {
    const engine::ClassInfo& part = *engine::FindClass<Part>();
    ASSERT_NE(part.GetAnnotation<Part::MarkerAnnotation>(), nullptr);
    EXPECT_EQ(part.GetAnnotation<Part::MarkerAnnotation>()->text, "tagged");
    // An annotation on a derived class does not show on its base.
    EXPECT_EQ(engine::FindClass<BasePart>()->GetAnnotation<Part::MarkerAnnotation>(), nullptr);
    EXPECT_TRUE(part.IsPublic());
    EXPECT_FALSE(engine::FindClass<Hidden>()->IsPublic());
}

// BasePart's two fields come before Part's three, each group in the order of its Describe. The
// type name is a kind, so a reference to an object and one to a component both read "reference".
TEST_F(ClassInfoTest, FieldsAreListedBasesFirst) {
    std::vector<std::string> names;
    for (const engine::FieldInfo* f : engine::FindClass<Part>()->AllFields())
        names.push_back(f->name + ":" + f->typeName);
    EXPECT_THAT(names, ::testing::ElementsAre("baseValue:integer", "target:reference", "value:integer",
                                              "shade:enumeration", "partner:reference"));
}

// Poke and Add are described on BasePart only, so calling them on a Part shows that the lookup
// goes on to the base.
TEST_F(ClassInfoTest, MethodsAreCalledByNameThroughTheBase) {
    auto& object = world.CreateObject("O");
    auto& part = static_cast<Part&>(object.AddComponent(engine::FindClass<Part>()->Create<engine::Component>()));
    EXPECT_TRUE(engine::InvokeMethod(part, "Poke", {}));
    EXPECT_TRUE(engine::InvokeMethod(part, "Add", engine::MethodArg{4}));
    // Poke adds 1 and Add adds its argument 4, which makes 5.
    EXPECT_EQ(part.pokes, 5);
    EXPECT_FALSE(engine::InvokeMethod(part, "Missing", {}));
    // A name that is not found gives false, while a known method with an argument of the wrong
    // type throws.
    EXPECT_THROW(engine::InvokeMethod(part, "Add", engine::MethodArg{std::string("four")}), engine::ContentError);
    EXPECT_EQ(engine::FindClass<Part>()->FindMethod("Add")->argType, "integer");
}

TEST(DescriptionOf, RecordsNoModuleListsAreDescribedOnTheirOwn) {
    // This test has no fixture to register the module, and the last check needs Line's entry.
    RegisterTestModule();
    const engine::ClassInfo& sheet = engine::DescriptionOf<Sheet>();
    EXPECT_EQ(sheet.GetModule(), nullptr);
    EXPECT_EQ(&engine::DescriptionOf<Sheet>(), &sheet) << "built once";
    auto fields = sheet.AllFields();
    EXPECT_TRUE(
        std::any_of(fields.begin(), fields.end(), [](const engine::FieldInfo* f) { return f->name == "lines"; }));
    EXPECT_EQ(&engine::DescriptionOf<Line>(), engine::FindClass<Line>()) << "a registered class uses its entry";
}

}  // namespace
}  // namespace reflect_test
