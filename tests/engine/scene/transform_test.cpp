// Transform hierarchy: world values through the parent chain, re-parenting and child paths.
#include <stdexcept>

#include "scene_fixture.h"

namespace scene_test {
namespace {

// Builds small object trees in the fixture's world and compares world and local values after each
// change of parent, position or order. World values come from the parent chain at the moment they
// are asked for, so a test changes a parent's local fields and reads the result from the child.
// The later tests cover refused cycles, lookup by path and the enable hooks that a change of
// parent sets off. Vectors are compared with a tolerance because rotation leaves small rounding
// errors.
void ExpectNear(engine::Vec3 actual, engine::Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(SceneTest, WorldPositionComposesParentScaleRotationAndPosition) {
    auto& parent = world.CreateObject("Parent");
    auto& child = world.CreateObject("Child", &parent.GetTransform());
    auto& p = parent.GetTransform();
    auto& c = child.GetTransform();
    p.localPosition = {10, 0, 0};
    p.localScale = {2, 2, 1};
    c.localPosition = {1, 0, 0};
    // Scale comes before position: the child's 1 is doubled by the parent's scale and then moved
    // by 10, giving 12.
    ExpectNear(c.Position(), {12, 0, 0});

    // Rotation sits between the two: the scaled offset (2, 0, 0) turns to (0, 2, 0), and adding
    // the parent's position gives (10, 2, 0).
    p.localRotation = engine::Quat::FromEulerZ(90);
    ExpectNear(c.Position(), {10, 2, 0});
    ExpectNear(c.LossyScale(), {2, 2, 1});

    // Setting a world position has to undo the parent's steps in reverse: (-10, 0, 0) turned back
    // by 90 degrees is (0, 10, 0), and halved it is (0, 5, 0), which is what localPosition must
    // now hold.
    c.SetPosition({0, 0, 0});
    ExpectNear(c.Position(), {0, 0, 0});
    ExpectNear(p.InverseTransformPoint(c.Position()), c.localPosition);
}

TEST_F(SceneTest, SetParentKeepsWorldOrLocalValues) {
    auto& a = world.CreateObject("A");
    auto& b = world.CreateObject("B");
    auto& item = world.CreateObject("Item");
    a.GetTransform().localPosition = {5, 0, 0};
    item.GetTransform().localPosition = {1, 1, 0};

    // With true the world position stays, so the local one is rewritten against the new parent: 1
    // - 5 = -4.
    item.GetTransform().SetParent(&a.GetTransform(), true);
    ExpectNear(item.GetTransform().Position(), {1, 1, 0});
    ExpectNear(item.GetTransform().localPosition, {-4, 1, 0});

    // With false the local numbers carry over untouched and the world position follows the new
    // parent.
    item.GetTransform().SetParent(&b.GetTransform(), false);
    ExpectNear(item.GetTransform().localPosition, {-4, 1, 0});
    EXPECT_EQ(item.GetTransform().Parent(), &b.GetTransform());
    EXPECT_EQ(a.GetTransform().ChildCount(), 0u);
    EXPECT_EQ(world.RootCount(), 2u);

    // A null parent makes the item a root again, appended behind A and B, hence index 2.
    item.GetTransform().SetParent(nullptr);
    EXPECT_EQ(world.RootCount(), 3u);
    EXPECT_EQ(item.GetTransform().SiblingIndex(), 2u);
}

TEST_F(SceneTest, SetParentRefusesCycles) {
    auto& a = world.CreateObject("A");
    auto& b = world.CreateObject("B", &a.GetTransform());
    EXPECT_THROW(a.GetTransform().SetParent(&b.GetTransform()), std::invalid_argument);
    EXPECT_THROW(a.GetTransform().SetParent(&a.GetTransform()), std::invalid_argument);
    // The refused calls must leave the tree as it was: b still hangs under a, and a is still the
    // single root.
    EXPECT_EQ(b.GetTransform().Parent(), &a.GetTransform());
    EXPECT_EQ(world.RootCount(), 1u);
}

TEST_F(SceneTest, ChildrenKeepOrderAndPathsFindThem) {
    auto& root = world.CreateObject("Root");
    auto& panel = world.CreateObject("Panel", &root.GetTransform());
    auto& first = world.CreateObject("Text", &panel.GetTransform());
    world.CreateObject("Text", &panel.GetTransform());
    auto& image = world.CreateObject("Image", &panel.GetTransform());
    auto& r = root.GetTransform();
    EXPECT_EQ(r.Find("Panel/Text"), &first.GetTransform()) << "the first child of that name";
    EXPECT_EQ(r.Find("Panel/Image"), &image.GetTransform());
    EXPECT_EQ(r.Find("Panel/Missing"), nullptr);
    EXPECT_EQ(r.Find("Text"), nullptr) << "paths step through direct children only";
    EXPECT_EQ(panel.GetTransform().Child(2).Owner().Name(), "Image");

    // The order Text, Text, Image becomes Text, Image, Text, so the moved child ends at index 2.
    first.GetTransform().SetAsLastSibling();
    EXPECT_EQ(first.GetTransform().SiblingIndex(), 2u);
    EXPECT_TRUE(first.GetTransform().IsChildOf(r));
    EXPECT_FALSE(r.IsChildOf(first.GetTransform()));
}

TEST_F(SceneTest, ReparentingUnderAnInactiveObjectDisablesComponents) {
    auto& hidden = world.CreateObject("Hidden");
    hidden.SetActive(false);
    auto& item = world.CreateObject("Item");
    AddRecorder(item, "i");
    // Drops the hooks written while the recorder was added, so that the next check sees the effect
    // of the new parent alone.
    Take();
    item.GetTransform().SetParent(&hidden.GetTransform());
    EXPECT_THAT(Take(), ::testing::ElementsAre("i.OnDisable"));
    item.GetTransform().SetParent(nullptr);
    EXPECT_THAT(Take(), ::testing::ElementsAre("i.OnEnable"));
}

}  // namespace
}  // namespace scene_test
