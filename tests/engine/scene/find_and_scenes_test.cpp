// Finding objects by name and loading scenes by name or build index.
#include "scene_fixture.h"

namespace scene_test {
namespace {

// The search enters A's children before it moves on to the next top-level object, so the nested
// Target wins over the one at the top.
TEST_F(SceneTest, FindReturnsTheFirstActiveObjectDepthFirst) {
    auto& a = world.CreateObject("A");
    auto& nested = world.CreateObject("Target", &a.GetTransform());
    auto& top = world.CreateObject("Target");
    EXPECT_EQ(world.Find("Target"), &nested) << "depth-first over the top-level objects in order";

    nested.SetActive(false);
    EXPECT_EQ(world.Find("Target"), &top);

    // Switches the nested object itself back on, so that its parent alone can be what hides it in
    // the next check.
    nested.SetActive(true);
    a.SetActive(false);
    EXPECT_EQ(world.Find("Target"), &top) << "an inactive ancestor hides its subtree";
    EXPECT_EQ(world.Find("A"), nullptr);

    world.Destroy(top);
    // No frame has run, so top still exists and is passed over for its mark alone, while the
    // nested Target is still hidden by A.
    EXPECT_EQ(world.Find("Target"), nullptr) << "an object marked for destruction is not found";
    EXPECT_EQ(world.Find("Missing"), nullptr);
}

// Three recorders are made in the order h, d, l. The first is skipped for its inactive object, so
// d is found until it is marked, then l.
TEST_F(SceneTest, FindComponentSkipsInactiveAndDestroyed) {
    auto& hidden = world.CreateObject("Hidden");
    auto& h = AddRecorder(hidden, "h");
    hidden.SetActive(false);
    auto& doomed = world.CreateObject("Doomed");
    auto& d = AddRecorder(doomed, "d");
    auto& live = world.CreateObject("Live");
    auto& l = AddRecorder(live, "l");
    EXPECT_EQ(world.FindComponent<Recorder>(), &d);
    // Marks the component and not its object: Doomed stays active, and the search must look at the
    // mark on the component itself.
    world.Destroy(d);
    EXPECT_EQ(world.FindComponent<Recorder>(), &l);
    EXPECT_EQ(live.GetComponentInChildren<Recorder>(), &l);
    EXPECT_EQ(hidden.GetComponentInChildren<Recorder>(), nullptr);
    // The argument lets the search include inactive objects, which are left out by default.
    EXPECT_EQ(hidden.GetComponentInChildren<Recorder>(true), &h);
}

// Gives the world two scenes, Start at index 0 and Level at index 1, and a builder that makes one
// root object per load. The built list records which scenes were really built, such as "Level#1".
class SceneLoadTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        world.SetBuildScenes({"Start", "Level"});
        world.SetSceneBuilder([this](engine::World& w, const engine::Scene& scene) {
            built.push_back(scene.name + "#" + std::to_string(scene.buildIndex));
            w.CreateObject("SceneRoot-" + scene.name);
        });
    }
    std::vector<std::string> built;
};

// Loads by name, then by index, with one object flagged to survive. The flag is set on Keeper
// alone and covers its child, while the old scene's root is freed by the end of the next frame.
TEST_F(SceneLoadTest, LoadKeepsOnlyObjectsThatSurviveSceneLoads) {
    ASSERT_TRUE(world.LoadScene("Start"));
    auto& keeper = world.CreateObject("Keeper");
    keeper.SetSurvivesSceneLoads(true);
    auto& keeperChild = world.CreateObject("KeeperChild", &keeper.GetTransform());
    AddRecorder(keeperChild, "kc");
    engine::Ref<engine::SceneObject> sceneRoot(world.Find("SceneRoot-Start"));
    ASSERT_TRUE(sceneRoot);
    RunFrames();
    Take();

    ASSERT_TRUE(world.LoadScene(1));
    RunFrames();
    EXPECT_FALSE(sceneRoot);
    EXPECT_NE(world.Find("Keeper"), nullptr);
    EXPECT_NE(world.Find("KeeperChild"), nullptr) << "a survivor's subtree goes with it";
    EXPECT_NE(world.Find("SceneRoot-Level"), nullptr);
    EXPECT_EQ(world.ActiveScene().name, "Level");
    EXPECT_EQ(world.ActiveScene().buildIndex, 1);
    EXPECT_THAT(built, ::testing::ElementsAre("Start#0", "Level#1"));
    // A lone Update shows that the survivor was left running: the load did not disable it, enable
    // it again or repeat its Start.
    EXPECT_THAT(Take(), ::testing::ElementsAre("kc.Update"));
}

// A refused load logs one problem, returns false and leaves the old scene in place. With two
// scenes in the build, 2 and -1 are the nearest indices outside the valid range 0 to 1.
TEST_F(SceneLoadTest, UnknownSceneChangesNothing) {
    ASSERT_TRUE(world.LoadScene("Start"));
    struct Case {
        std::string name;
        int index;
        std::string error;
    };
    for (const Case& c : {Case{"Nowhere", 0, "LoadScene: no scene named 'Nowhere' is in the build"},
                          Case{"", 2, "LoadScene: no scene has build index 2"},
                          Case{"", -1, "LoadScene: no scene has build index -1"}}) {
        problems.clear();
        // A row with a name uses the name overload and its index is ignored: the 0 beside Nowhere
        // would be valid on its own.
        EXPECT_FALSE(c.name.empty() ? world.LoadScene(c.index) : world.LoadScene(c.name));
        EXPECT_THAT(problems, ::testing::ElementsAre(c.error));
    }
    RunFrames();
    EXPECT_NE(world.Find("SceneRoot-Start"), nullptr);
    EXPECT_EQ(world.ActiveScene().name, "Start");
    // The single entry is from the first load, so the builder was not called for a scene that was
    // refused.
    EXPECT_EQ(built.size(), 1u);
}

}  // namespace
}  // namespace scene_test
