/*
 * Checks the static hierarchy lookups of Helper on a small object tree that is rebuilt for each
 * test. Path lookups are judged by the object or component they return, and failures by the text
 * of the exception, which a local wrapper turns into a plain string. The collecting lookup is
 * judged by the owner names of what it found, so order counts as well as membership.
 */
#include "basic/resources/helper.h"

#include "resources_fixture.h"

namespace resources_test {
namespace {

using engine::SceneObject;
using engine::Transform;
using QORVA::Basic::FrameworkException;
using QORVA::Basic::Helper;

// A call that raises nothing yields a marker that equals no expected text, so a missing exception
// fails the comparison instead of passing unnoticed.
std::string Raised(const std::function<void()>& call) {
    try {
        call();
    } catch (const FrameworkException& e) {
        return e.what();
    }
    return "(nothing raised)";
}

class HelperTest : public ResourcesTest {
protected:
    // Root(Tagged) -> A(Tagged) -> [TargetPos1(Tagged, inactive), xTargetPosY(Tagged)], B -> targetpos(Tagged)
    void SetUp() override {
        ResourcesTest::SetUp();
        top = &world.CreateObject("Root");
        top->AddComponent<Tagged>();
        SceneObject& a = Child(*top, "A");
        Child(a, "TargetPos1").SetActive(false);
        Child(a, "xTargetPosY");
        // B is created directly, not through Child, so it carries no Tagged. That gives the typed
        // lookup a path that exists but lacks the component.
        SceneObject& b = world.CreateObject("B", &top->GetTransform());
        Child(b, "targetpos");
    }
    SceneObject& Child(SceneObject& parent, const std::string& name) {
        SceneObject& made = world.CreateObject(name, &parent.GetTransform());
        // The note repeats the object's name, so a test holding only the component can tell where
        // it came from.
        made.AddComponent<Tagged>().note = name;
        return made;
    }
    std::vector<std::string> Names(const std::vector<Tagged*>& found) {
        std::vector<std::string> out;
        for (auto* t : found) out.push_back(t->Owner().Name());
        return out;
    }
    SceneObject* top = nullptr;
};

TEST_F(HelperTest, FindChildWalksDirectChildrenAndRaisesTheFrameworkTexts) {
    Transform* from = &top->GetTransform();
    EXPECT_EQ(Helper::FindChild(from, "A/xTargetPosY")->Owner().Name(), "xTargetPosY");
    EXPECT_EQ(Helper::FindChild(from, "xTargetPosY"), nullptr) << "steps are direct children only";
    EXPECT_EQ(Helper::FindChild<Tagged>(from, "A/TargetPos1")->note, "TargetPos1") << "inactive children count";
    EXPECT_EQ(Helper::FindChild<Transform>(from, "B"), &from->Child(1));

    // The untyped form raises for a null start or an empty path, while an unknown step only gives
    // null, as above. The typed form also raises for an unknown step or an absent component, and
    // only then names the path.
    struct Case {
        std::function<void()> call;
        std::string says;
    } cases[] = {
        {[&] { Helper::FindChild(from, ""); }, "FindChild() error! path="},
        {[&] { Helper::FindChild(nullptr, "A"); }, "FindChild() error! path=A"},
        {[&] { Helper::FindChild<Tagged>(nullptr, "A"); }, "FindChild() error!"},
        {[&] { Helper::FindChild<Tagged>(from, ""); }, "FindChild() error!"},
        {[&] { Helper::FindChild<Tagged>(from, "A/Nope"); }, "FindChild() error! path=A/Nope"},
        {[&] { Helper::FindChild<Tagged>(from, "B"); }, "FindChild() error! path=B"},
        {[&] { Helper::FindChilds<Tagged>(nullptr, "", false); }, "FindChilds() error!"},
    };
    for (auto& c : cases) EXPECT_EQ(Raised(c.call), c.says);
}

TEST_F(HelperTest, FindChildsCollectsInHierarchyOrderWithTheFilters) {
    Transform* from = &top->GetTransform();
    // Parents come before their children, and A's subtree is finished before B's is entered.
    EXPECT_EQ(Names(Helper::FindChilds<Tagged>(from, "", false)),
              (std::vector<std::string>{"Root", "A", "TargetPos1", "xTargetPosY", "targetpos"}));
    EXPECT_EQ(Names(Helper::FindChilds<Tagged>(from, "", true)),
              (std::vector<std::string>{"A", "TargetPos1", "xTargetPosY", "targetpos"}));
    EXPECT_EQ(Names(Helper::FindChilds<Tagged>(from, "TargetPos", true)),
              (std::vector<std::string>{"TargetPos1", "xTargetPosY"}))
        << "a substring anywhere, letter case exact";
    // Without a T on the parent, removeParent drops nothing.
    Transform* b = from->Find("B");
    EXPECT_EQ(Names(Helper::FindChilds<Tagged>(b, "", true)), (std::vector<std::string>{"targetpos"}));
    EXPECT_EQ(Helper::FindChilds<Transform>(from, "TargetPos", true).size(), 2u);
    // The tree has six objects; leaving out Root gives five, and B counts here because it has a
    // transform.
    EXPECT_EQ(Helper::FindChilds<Transform>(from, "", true).size(), 5u) << "every transform but the parent's";
}

}  // namespace
}  // namespace resources_test
