/*
 * Checks that JSON templates and scene files become live objects, and that wrong content is
 * reported with its place. The tests write files under the fixture's root, load them through the
 * resource store or as scenes, and compare the resulting objects, recorded wake events and logged
 * messages with what the files describe. A template is first loaded and then instantiated, and the
 * two steps can fail separately: a path that names nothing stops the load, while a path to an
 * object without the wanted component stops only the copy. The store is a single shared instance
 * with a cache, which matters where one path is rewritten.
 */
#include "engine/assets/scene_files.h"
#include "test_support.h"

namespace assets_test {
namespace {

using engine::ContentError;
using engine::SceneObject;
using engine::Template;
using engine::Transform;

// Reference paths start at the file's root object, not at the object holding the field, so
// "Lid/Knob" reaches a grandchild and the "." written on Lid means Crate. Crate refers to Lid and
// Lid refers back, so neither can be resolved by building objects strictly one after the other.
constexpr const char* kCrate = R"(
// A crate with a lid; the lid points back at the crate.
{
  "name": "Crate", "layer": "UI", "tag": "box", "position": [1, 2], "rotation": 90, "scale": [2, 2, 1],
  "components": [{
    "class": "test.Probe",
    "fields": {
      "count": 3, "label": "crate", "mood": "Angry",
      "stats": {"hp": 7, "weights": [0.5, 1.5]},
      "history": [{"hp": 1}, {"hp": 2, "weights": [3]}],
      "other": "Lid/Knob", "peer": "Lid",
      "calls": [{"target": "Lid", "component": "test.Probe", "method": "Hit", "argument": "open"}]
    }
  }],
  "children": [
    {"name": "Lid", "components": [{"class": "test.Probe", "fields": {"peer": "."}}],
     "children": [{"name": "Knob", "active": false, "components": [{"class": "test.Marker", "enabled": false}]}]}
  ]
})";

// Two copies are made from one loaded template, one under a parent and one at top level, so that a
// reference shared between copies or left pointing at the template would show up as a wrong
// address.
TEST_F(StoreTest, InstancesCopyTheTreeWithReferencesLandingOnTheCopy) {
    Write("Things/Crate.json", kCrate);
    auto crate = engine::ResourceStore::Instance().Load<Template>("Things/Crate");
    ASSERT_NE(crate, nullptr);
    SceneObject& parent = world.CreateObject("Parent");
    SceneObject& a = crate->Instantiate(&parent.GetTransform());
    SceneObject& b = crate->Instantiate(nullptr);

    EXPECT_EQ(a.GetTransform().Parent(), &parent.GetTransform());
    EXPECT_EQ(b.GetTransform().Parent(), nullptr);
    EXPECT_EQ(a.layer, engine::World::NameToLayer("UI"));
    EXPECT_EQ(a.tag, "box");
    EXPECT_FLOAT_EQ(a.GetTransform().localPosition.y, 2.0f);
    // The file gives degrees, the transform holds a quaternion: 90 about z makes z = sin(45°) =
    // sqrt(0.5), about 0.7071.
    EXPECT_NEAR(a.GetTransform().localRotation.z, std::sqrt(0.5f), 1e-6);
    EXPECT_FLOAT_EQ(a.GetTransform().localScale.x, 2.0f);

    auto* pa = a.GetComponent<Probe>();
    auto* pb = b.GetComponent<Probe>();
    ASSERT_TRUE(pa && pb);
    EXPECT_EQ(pa->count, 3);
    EXPECT_EQ(pa->mood, Mood::Angry);
    EXPECT_EQ(pa->stats.weights, (std::vector<float>{0.5f, 1.5f}));
    ASSERT_EQ(pa->history.size(), 2u);
    // The second history entry writes the integer 3 for a float list, and it reads as 3.0.
    EXPECT_EQ(pa->history[1].weights, (std::vector<float>{3.0f}));
    // Each copy's references name its own objects.
    Transform* lidA = a.GetTransform().Find("Lid");
    // The same written path "Lid" yields a component here because peer wants a Probe, while other
    // and a call's target yield the object itself.
    EXPECT_EQ(pa->peer.Get(), lidA->Owner().GetComponent<Probe>());
    EXPECT_EQ(pa->other.Get(), &a.GetTransform().Find("Lid/Knob")->Owner());
    EXPECT_EQ(pb->peer.Get(), b.GetTransform().Find("Lid")->Owner().GetComponent<Probe>());
    EXPECT_EQ(lidA->Owner().GetComponent<Probe>()->peer.Get(), pa) << "\".\" is the copy's root";

    // Two separate switches are checked: "active" belongs to the object and "enabled" to a single
    // component.
    SceneObject& knob = a.GetTransform().Find("Lid/Knob")->Owner();
    EXPECT_FALSE(knob.ActiveSelf());
    EXPECT_FALSE(knob.GetComponent<Marker>()->Enabled());
    // Components woke once everything was in place, root first.
    EXPECT_EQ(Events(), (std::vector<std::string>{"Crate.Awake peer=Lid", "Lid.Awake peer=Crate",
                                                  "Crate.Awake peer=Lid", "Lid.Awake peer=Crate"}));

    // A stored click action lands on the copy's own object and calls the described method.
    const engine::ButtonAction& call = pa->calls.at(0);
    EXPECT_EQ(call.target.Get(), &lidA->Owner());
    // The label ends as "hit:open", so Hit receives the argument stored in the file, "open", and
    // not the string handed to Invoke.
    call.Invoke("Crate");
    EXPECT_EQ(lidA->Owner().GetComponent<Probe>()->label, "hit:open");
    EXPECT_TRUE(logged.empty()) << logged.front();

    // The prototype reads settings without a copy; it holds no references.
    const Probe* prototype = crate->Prototype<Probe>();
    // A null pointer here would crash the reads that follow, so this check has to stop the test.
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(prototype->label, "crate");
    EXPECT_FALSE(prototype->peer);
    // The file does hold a Marker, but on Knob, two levels down; null shows that the lookup does
    // not reach into children.
    EXPECT_EQ(crate->Prototype<Marker>(), nullptr);
}

TEST_F(StoreTest, ContentErrorsNameTheFileAndThePlace) {
    // Each row pairs a file's text with a fragment its error must contain. Places are spelled from
    // the outside in: object path, component, field, then a zero-based index, so 1.5 in the second
    // history entry is reported at [1]. Line and column count from 1: in the malformed row the
    // closing brace after the stray comma is character 15. The value 1e39 is refused because a
    // float ends near 3.4e38.
    struct Case {
        const char* what;
        std::string text;
        std::string says;
    } cases[] = {
        {"malformed", R"({"name": "A", })", "parse error at line 1, column 15"},
        {"not a tree", R"([1, 2])", "object '?': an object must be a JSON object, found an array"},
        {"no name", R"({"children": []})", "an object needs a \"name\""},
        {"unknown key", R"({"name": "A", "colour": 1})", "object 'A': unknown key 'colour'"},
        {"unknown class", R"({"name": "A", "children": [{"name": "B", "components": [{"class": "test.Nope"}]}]})",
         "object 'A/B', component 'test.Nope': unknown class"},
        {"not a component", R"({"name": "A", "components": [{"class": "engine.Component"}]})",
         "component 'engine.Component': the class is not a component"},
        {"unknown field", R"({"name": "A", "components": [{"class": "test.Probe", "fields": {"cnt": 1}}]})",
         "object 'A', component 'test.Probe': unknown field 'cnt'"},
        {"wrong type", R"({"name": "A", "components": [{"class": "test.Probe", "fields": {"count": "3"}}]})",
         "field 'count': expected a whole number, found a string"},
        {"too large", R"({"name": "A", "components": [{"class": "test.Probe", "fields": {"count": 99999999999}}]})",
         "field 'count': 99999999999 is out of range (-2147483648 to 2147483647)"},
        {"nested wrong type",
         R"({"name": "A", "components": [{"class": "test.Probe", "fields": {"history": [{"hp": 1}, {"hp": 1.5}]}}]})",
         "field 'history': [1]: field 'hp': expected a whole number"},
        {"bad member", R"({"name": "A", "components": [{"class": "test.Probe", "fields": {"mood": "Sad"}}]})",
         "field 'mood': unknown member 'Sad' (known: Calm, Angry)"},
        {"dangling", R"({"name": "A", "components": [{"class": "test.Probe", "fields": {"other": "Lid"}}]})",
         "field 'other': reference 'Lid' names nothing in this file"},
        {"dangling in a record",
         R"({"name": "A", "components": [{"class": "test.Probe", "fields": {"calls": [{"target": "Gone"}]}}]})",
         "field 'calls': [0]: field 'target': reference 'Gone' names nothing"},
        {"missing asset",
         R"({"name": "A", "components": [{"class": "test.Probe", "fields": {"sprite": "Pics/None"}}]})",
         "field 'sprite': sprite 'Pics/None' is not in the resource store"},
        {"asset outside", R"({"name": "A", "components": [{"class": "test.Probe", "fields": {"sprite": "../x"}}]})",
         "field 'sprite': resource path '../x' is refused"},
        {"itself", R"({"name": "A", "components": [{"class": "test.Probe", "fields": {"spawn": "Bad/Case"}}]})",
         "template 'Bad/Case' names itself"},
        {"slash in a name", R"({"name": "A/B"})", "a name cannot hold '/'"},
        {"far away", R"({"name": "A", "position": [0, 1e39]})", "object 'A': 'position': [1]: 1e+39 is out of range"},
        {"turned too far", R"({"name": "A", "rotation": 1e39})", "object 'A': 'rotation': 1e+39 is out of range"},
    };
    for (auto& c : cases) {
        // The path stays the same for all rows, and the row "itself" depends on it: its spawn
        // field names "Bad/Case", the very file being loaded.
        Write("Bad/Case.json", c.text);
        // With one path reused, a cached result from an earlier row could hide the new text, so
        // the cache is emptied before each load.
        engine::ResourceStore::Instance().ClearCache();
        try {
            engine::ResourceStore::Instance().Load<Template>("Bad/Case");
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const std::exception& e) {
            std::string msg = e.what();
            // Searching backwards from position 0 can match only at 0, so this tests that the
            // message starts with the file's full path. The fragment below may stand anywhere
            // after it.
            EXPECT_EQ(msg.rfind((root / "Bad/Case.json").string() + ": ", 0), 0u) << c.what << ": " << msg;
            EXPECT_NE(msg.find(c.says), std::string::npos) << c.what << ": " << msg;
        }
    }
}

TEST_F(StoreTest, AFailingCopyLeavesNothingAwakeInTheWorld) {
    // A reference onto an object that lacks the wanted component is only seen when building.
    Write("Things/Wrong.json", R"({"name": "W", "components": [{"class": "test.Probe", "fields": {"peer": "Plain"}}],
                                  "children": [{"name": "Plain", "components": [{"class": "test.Probe"}, {"class": "test.Marker"}]},
                                               {"name": "Plain"}]})");
    // Plain exists but carries no components, so the path is good and the load passes; the fault
    // shows once Instantiate looks for a Probe on it.
    Write(
        "Things/Bad.json",
        R"({"name": "B", "children": [{"name": "Plain"}], "components": [{"class": "test.Probe", "fields": {"peer": "Plain"}}]})");
    auto& store = engine::ResourceStore::Instance();
    ASSERT_NE(store.Load<Template>("Things/Wrong"), nullptr) << "the first of two same-named children counts";
    auto bad = store.Load<Template>("Things/Bad");
    ASSERT_NE(bad, nullptr);
    SceneObject& parent = world.CreateObject("Parent");
    try {
        // A parent is passed so that the test can also see whether a failed copy stays attached to
        // it.
        bad->Instantiate(&parent.GetTransform());
        ADD_FAILURE() << "built";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("object 'B', component 'test.Probe': field 'peer': reference 'Plain' "
                                             "names an object without the wanted component"),
                  std::string::npos)
            << e.what();
    }
    // These three checks come before any frame runs: the failed copy must already be asleep,
    // detached and impossible to find by name. The root count is compared only after RunFrames,
    // and the one root left is Parent.
    EXPECT_TRUE(Events().empty()) << "nothing woke";
    EXPECT_EQ(parent.GetTransform().ChildCount(), 0u);
    EXPECT_EQ(world.Find("B"), nullptr);
    RunFrames();
    EXPECT_EQ(world.RootCount(), 1u) << "the half-built copy is gone after the frame";
    // A null template is reported as a ContentError too.
    EXPECT_THROW(engine::Instantiate(nullptr), ContentError);
}

TEST_F(StoreTest, ScenesComeFromTheirFilesInBuildOrder) {
    auto scenes = root / "Scenes";
    // The order of this array gives the build indices, so Menu is 0 and Play is 1. The block
    // comment inside it must be accepted by the reader.
    WriteFile(scenes / "build.json", R"(["Menu", "Play" /* second */])");
    WriteFile(scenes / "Menu.json",
              R"([{"name": "M1", "components": [{"class": "test.Probe", "fields": {"peer": "M2"}}]},
                                       {"name": "M2", "components": [{"class": "test.Probe"}]}])");
    WriteFile(scenes / "Play.json",
              R"({"name": "P", "components": [{"class": "test.Probe", "fields": {"count": "x"}}]})");
    engine::SceneFiles::Use(world, scenes);
    EXPECT_EQ(world.BuildScenes(), (std::vector<std::string>{"Menu", "Play"}));
    // Menu is loaded by index and Play further down by name, which covers both ways in.
    ASSERT_TRUE(world.LoadScene(0));
    ASSERT_NE(world.Find("M1"), nullptr);
    EXPECT_EQ(world.Find("M1")->GetComponent<Probe>()->peer.Get(), world.Find("M2")->GetComponent<Probe>())
        << "scene references start at a top-level object's name";
    // LoadScene returns true although Play.json holds a string where count needs a number. A
    // caller learns of the failure from the log, not from the result. Zero roots afterwards also
    // means that Menu's objects are gone.
    ASSERT_TRUE(world.LoadScene("Play"));
    RunFrames();
    EXPECT_EQ(world.RootCount(), 0u) << "a broken scene builds nothing";
    // Exactly one message is required, which also makes the index below valid.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("scene 'Play' was not loaded: " + (scenes / "Play.json").string() + ": object 'P'"),
              std::string::npos)
        << logged[0];
    // The build list must be an array, so an object is refused, and reading it directly throws
    // instead of logging.
    WriteFile(scenes / "build.json", R"({"Menu": 0})");
    EXPECT_THROW(engine::SceneFiles::ReadBuildList(scenes), ContentError);
}

}  // namespace
}  // namespace assets_test
