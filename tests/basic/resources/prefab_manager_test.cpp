/*
 * Runs PrefabManager on resource files that each test writes: loading one template, placing one
 * instance, and instantiating a whole folder. The fixture creates the manager through its
 * registered class and initialises it by hand. Tests then add or delete files after a first call,
 * so a later result shows whether it came from a cache or from disk.
 */
#include "basic/resources/prefab_manager.h"

#include "basic/core/manager_internal.h"
#include "resources_fixture.h"

namespace resources_test {
namespace {

using QORVA::Basic::PrefabManager;
using QORVA::Basic::detail::ManagerAccess;

class PrefabTest : public ResourcesTest {
protected:
    void SetUp() override {
        ResourcesTest::SetUp();
        owned = engine::FindClass<PrefabManager>()->Create<QORVA::Basic::ManagerBase>();
        // A borrowed view of the object that owned holds, valid only as long as owned keeps it.
        // The cast is sound because the class looked up just above is PrefabManager itself.
        prefabs = static_cast<PrefabManager*>(owned.get());
        ManagerAccess::Init(*prefabs);
    }
    std::unique_ptr<QORVA::Basic::ManagerBase> owned;
    PrefabManager* prefabs = nullptr;
};

// The position and scale differ from the defaults and from the place the instance test passes in,
// so a test can see which values survive: x becomes 1 instead of 5, while the y scale stays 3.
constexpr const char* kBox = R"({"name": "Box", "position": [5, 5], "scale": [2, 3],
                                 "components": [{"class": "test.Tagged", "fields": {"note": "box"}}]})";

TEST_F(PrefabTest, LoadPrefabCachesMissesAndHitsByExactPath) {
    EXPECT_EQ(prefabs->LoadPrefab("", true), nullptr);
    // This lookup must run before the file is written, since it is what puts the miss into the
    // cache.
    EXPECT_EQ(prefabs->LoadPrefab("Boxs/OpenBox", true), nullptr);
    WriteResource("Boxs/OpenBox.json", kBox);
    EXPECT_EQ(prefabs->LoadPrefab("Boxs/OpenBox", true), nullptr) << "the cached miss is not asked again";
    auto box = prefabs->LoadPrefab("Boxs/OpenBox", false);
    ASSERT_EQ(box, nullptr) << "an entry is used whatever the flag";
    WriteResource("boxs/OpenBox.json", kBox);
    EXPECT_NE(prefabs->LoadPrefab("boxs/OpenBox", false), nullptr) << "letter case makes another key";

    ManagerAccess::Clear(*prefabs);  // drops the single-template cache
    EXPECT_NE(prefabs->LoadPrefab("Boxs/OpenBox", true), nullptr);
}

TEST_F(PrefabTest, InstancesTakeTheGivenPlaceAndKeepTheTemplateScale) {
    WriteResource("Boxs/OpenBox.json", kBox);
    engine::SceneObject& parent = world.CreateObject("Cabinet");
    engine::SceneObject* made = prefabs->InstantiatePrefabFromResource("Boxs/OpenBox", &parent.GetTransform(),
                                                                       {1, 2, 0}, engine::Quat::FromEulerZ(90), true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetTransform().Parent(), &parent.GetTransform());
    EXPECT_FLOAT_EQ(made->GetTransform().localPosition.x, 1.0f);
    EXPECT_FLOAT_EQ(made->GetTransform().localScale.y, 3.0f);
    EXPECT_EQ(made->GetComponent<Tagged>()->note, "box");
    // An empty path quietly gives null, whereas a path with no template behind it throws.
    EXPECT_EQ(prefabs->InstantiatePrefabFromResource("", nullptr, {}, {}, true), nullptr);
    EXPECT_THROW(prefabs->InstantiatePrefabFromResource("Boxs/None", nullptr, {}, {}, true), engine::ContentError);
}

TEST_F(PrefabTest, FolderInstancesComeInTemplateOrderAndTheFolderCacheHoldsThem) {
    WriteResource("Girls/G1.json", R"({"name": "G1", "components": [{"class": "test.Tagged"}]})");
    // G2 carries another component class, so its instance is still made but its slot in the Tagged
    // result is null.
    WriteResource("Girls/G2.json", R"({"name": "G2", "components": [{"class": "test.Other"}]})");
    engine::SceneObject& level = world.CreateObject("Level");
    auto first = prefabs->InstantiatePrefabsFromResource<Tagged>("Girls", &level.GetTransform(), true);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]->Owner().Name(), "G1");
    EXPECT_EQ(first[1], nullptr) << "one entry per template, empty where the instance has no T";

    // Both steps are needed: with the files gone and the store's own cache emptied, only the
    // manager's folder cache can still supply the templates.
    std::filesystem::remove_all(root / "Resources" / "Girls");
    engine::ResourceStore::Instance().ClearCache();
    auto second = prefabs->InstantiatePrefabsFromResource<Tagged>("Girls", &level.GetTransform(), true);
    ASSERT_EQ(second.size(), 2u) << "served from the folder cache";
    // The cache holds templates, not instances, so the second call builds new objects. Two
    // templates over two calls leave four children under the level.
    EXPECT_NE(second[0], first[0]);
    EXPECT_EQ(level.GetTransform().ChildCount(), 4u);
    EXPECT_TRUE(prefabs->InstantiatePrefabsFromResource<Tagged>("Gone", nullptr, false).empty());
}

}  // namespace
}  // namespace resources_test
