// The frame walks two short lists instead of every component: the components still to start and
// those that may have an Update of their own. Whatever is made, woken, switched off or destroyed
// while they are walked, every component starts once and is updated once a frame, in creation
// order, and a freed one is never visited.
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "scene_fixture.h"

namespace scene_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A component with no Update of its own: after its first frame the update list drops it.
class StartOnly : public engine::Component {
public:
    explicit StartOnly(Journal& journal) : journal_(journal) {}

protected:
    void Start() override { journal_.push_back("still.Start"); }

private:
    Journal& journal_;
};

TEST_F(SceneTest, ComponentsMadeWokenAndDestroyedWhileTheFrameRunsKeepCreationOrderAndRunOnce) {
    // Made first, under an inactive object: it waits on the start list behind later ones.
    auto& sleeper = world.CreateObject("Sleeper");
    sleeper.SetActive(false);
    AddRecorder(sleeper, "z");
    auto& a = world.CreateObject("A");
    auto& still = world.CreateObject("Still");
    auto& b = world.CreateObject("B");
    auto& c = world.CreateObject("C");
    // Made inactive and destroyed before it ever started: the start list lets go of it.
    auto& never = world.CreateObject("Never");
    never.SetActive(false);
    AddRecorder(never, "n");
    world.Destroy(never);

    int frame = 0;
    AddRecorder(a, "a").onHook = [&](const std::string& hook) {
        if (hook == "Update" && frame == 1) AddRecorder(a, "a2");  // starts next frame, after c
    };
    still.AddComponent<StartOnly>(journal);
    AddRecorder(b, "b").onHook = [&](const std::string& hook) {
        if (hook != "Update") return;
        if (frame == 1) world.Destroy(c);         // c is not updated in this frame any more
        if (frame == 2) sleeper.SetActive(true);  // z starts next frame, first of all
    };
    AddRecorder(c, "c");
    Take();

    frame = 1;
    RunFrames();
    EXPECT_THAT(Take(), ElementsAre("a.Start", "still.Start", "b.Start", "c.Start", "a.Update", "a2.Awake",
                                    "a2.OnEnable", "b.Update", "n.OnDestroy", "c.OnDisable", "c.OnDestroy"));
    frame = 2;
    RunFrames();
    EXPECT_THAT(Take(), ElementsAre("a2.Start", "a.Update", "b.Update", "z.Awake", "z.OnEnable", "a2.Update"));
    frame = 3;
    RunFrames();
    EXPECT_THAT(Take(), ElementsAre("z.Start", "z.Update", "a.Update", "b.Update", "a2.Update"));
    RunFrames();
    EXPECT_THAT(Take(), ElementsAre("z.Update", "a.Update", "b.Update", "a2.Update"));
}

TEST_F(SceneTest, EachUpdateRunsOnceAFrameWhateverTheOthersChange) {
    // Each case changes the world from inside a's first Update; the counts are of the Update
    // calls each label got over three frames.
    using Change = std::function<void(engine::SceneObject & a, engine::SceneObject & b)>;
    struct Case {
        const char* name;
        Change change;
        std::map<std::string, int> updates;
    };
    const Case cases[] = {
        {"nothing", [](engine::SceneObject&, engine::SceneObject&) {}, {{"a", 3}, {"b", 3}}},
        {"b switched off and on again",
         [](engine::SceneObject&, engine::SceneObject& b) {
             b.SetActive(false);
             b.SetActive(true);
         },
         {{"a", 3}, {"b", 3}}},
        {"b switched off", [](engine::SceneObject&, engine::SceneObject& b) { b.SetActive(false); }, {{"a", 3}}},
        {"b's recorder destroyed",
         [this](engine::SceneObject&, engine::SceneObject& b) { world.Destroy(*b.Components().front()); },
         {{"a", 3}}},
        {"a destroyed by itself",
         [this](engine::SceneObject& a, engine::SceneObject&) { world.Destroy(a); },
         {{"a", 1}, {"b", 3}}},
        {"two made, one on a child and one on a",
         [this](engine::SceneObject& a, engine::SceneObject&) {
             AddRecorder(world.CreateObject("Child", &a.GetTransform()), "new");
             AddRecorder(a, "new");
         },
         {{"a", 3}, {"b", 3}, {"new", 4}}},
    };
    for (const Case& c : cases) {
        auto& a = world.CreateObject("A");
        auto& b = world.CreateObject("B");
        bool changed = false;
        AddRecorder(a, "a").onHook = [&](const std::string& hook) {
            if (hook == "Update" && !std::exchange(changed, true)) c.change(a, b);
        };
        AddRecorder(b, "b");
        RunFrames(3);
        std::map<std::string, int> updates;
        for (const std::string& entry : Take())
            if (entry.ends_with(".Update")) ++updates[entry.substr(0, entry.size() - 7)];
        EXPECT_EQ(updates, c.updates) << c.name;
        NewWorld();  // while the objects that the hooks refer to are still there
    }
}

}  // namespace
}  // namespace scene_test
