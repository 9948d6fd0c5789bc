// Reading what a template or scene file holds without building it: the object tree, paths,
// components by class, field values read by their descriptions, and references followed.
#include "engine/assets/scene_files.h"
#include "engine/assets/template_view.h"
#include "test_support.h"

namespace assets_test {
namespace {

using engine::Template;
using engine::TemplateNodeView;

// The root's Probe leaves out "label" and points "peer" at its own object, while Marker sits only
// on Lid. The checks for unwritten fields, for "." and for lookups by class rest on these details.
constexpr const char* kCrate = R"({
  "name": "Crate",
  "components": [{"class": "test.Probe", "fields": {"count": 3, "stats": {"hp": 7}, "other": "Lid/Knob", "peer": "."}}],
  "children": [
    {"name": "Lid", "components": [{"class": "test.Marker", "enabled": false}],
     "children": [{"name": "Knob", "active": false}, {"name": "Hinge"}]},
    {"name": "Base"}
  ]
})";

// Collects paths in the order Walk visits the nodes, so comparing the list checks both the tree
// and the visiting order.
std::vector<std::string> Paths(const TemplateNodeView& from) {
    std::vector<std::string> out;
    from.Walk([&](const TemplateNodeView& n) { out.push_back(n.Path()); });
    return out;
}

TEST_F(StoreTest, ATemplateViewWalksFindsAndReadsFieldsByDescription) {
    Write("Things/Crate.json", kCrate);
    // The loaded template is a temporary here, so after this statement the test itself holds only
    // the view.
    engine::TemplateView view = engine::ResourceStore::Instance().Load<Template>("Things/Crate")->View();
    EXPECT_EQ(view.File(), (root / "Things/Crate.json").string());
    EXPECT_FALSE(view.IsScene());
    const TemplateNodeView crate = view.Root();
    EXPECT_EQ(Paths(crate),
              (std::vector<std::string>{"Crate", "Crate/Lid", "Crate/Lid/Knob", "Crate/Lid/Hinge", "Crate/Base"}))
        << "parents before their children, in file order";

    struct Case {
        std::string path;
        const char* found;  // nullptr: nothing there
    };
    // An empty path and "." both mean the starting node. Find matches one name per level and does
    // not search deeper, so "Knob" alone fails where "Lid/Knob" succeeds, and the empty step in
    // "Lid//Knob" matches nothing.
    for (const Case& c :
         {Case{"", "Crate"}, Case{".", "Crate"}, Case{"Lid", "Crate/Lid"}, Case{"Lid/Knob", "Crate/Lid/Knob"},
          Case{"Knob", nullptr}, Case{"Lid/Nope", nullptr}, Case{"Lid//Knob", nullptr}}) {
        std::optional<TemplateNodeView> n = crate.Find(c.path);
        EXPECT_EQ(n ? n->Path() : "none", c.found ? c.found : "none") << c.path;
    }
    std::optional<TemplateNodeView> knob = crate.Find("Lid/Knob");
    EXPECT_FALSE(knob->Active());
    EXPECT_TRUE(knob->Components().empty());

    // Components by class; field values as the descriptions read them, and as written.
    ASSERT_TRUE(crate.Has<Probe>());
    EXPECT_FALSE(crate.Has<Marker>());
    // First is dereferenced without a test of its own; the ASSERT on Has above guards it.
    const engine::TemplateComponentView probe = *crate.First<Probe>();
    EXPECT_EQ(probe.Class().FullName(), "test.Probe");
    EXPECT_TRUE(probe.Enabled());
    ASSERT_NE(probe.As<Probe>(), nullptr);
    EXPECT_EQ(probe.As<Probe>()->count, 3);
    EXPECT_EQ(probe.As<Probe>()->stats.hp, 7);
    // Asking for a class other than the component's own gives null, not a reinterpreted object.
    EXPECT_EQ(probe.As<Marker>(), nullptr);
    // Written hands back the JSON value from the file, or null if the file has none, so it can
    // tell an omitted field from one written with its default.
    EXPECT_EQ(*probe.Written("count"), 3);
    EXPECT_EQ(probe.Written("label"), nullptr) << "left out by the file";
    EXPECT_FALSE(crate.Find("Lid")->First<Marker>()->Enabled());

    // References are followed by the path the file wrote.
    EXPECT_EQ(probe.Referenced("other")->Path(), "Crate/Lid/Knob");
    // The result is the node the path names, even though peer wants a component on that node.
    EXPECT_EQ(probe.Referenced("peer")->Path(), "Crate");
    EXPECT_FALSE(probe.Referenced("count")) << "not a path";
    EXPECT_FALSE(probe.Referenced("label")) << "not written";
    EXPECT_EQ(view.Find("Lid/Hinge")->Name(), "Hinge");

    // The view keeps the document after the template went.
    engine::ResourceStore::Instance().UnloadUnused();
    EXPECT_EQ(view.Root().Find("Base")->Path(), "Crate/Base");
}

// A scene file is an array, so its view's root stands above the top-level objects and adds nothing
// to their paths: the node is "M2/Inner", with no scene name in front.
TEST_F(StoreTest, ASceneViewNamesReferencesFromItsTopLevelObjects) {
    auto scenes = root / "Scenes";
    WriteFile(scenes / "Menu.json",
              R"([{"name": "M1", "components": [{"class": "test.Probe", "fields": {"peer": "M2/Inner"}}]},
                  {"name": "M2", "children": [{"name": "Inner", "components": [{"class": "test.Probe"}]}]}])");
    engine::TemplateView view = engine::SceneFiles::Read(scenes, "Menu");
    EXPECT_TRUE(view.IsScene());
    EXPECT_EQ(view.Root().Children().size(), 2u);
    EXPECT_FALSE(view.Find(".")) << "a scene has no root of its own to name";
    EXPECT_EQ(view.Find("M2/Inner")->Path(), "M2/Inner");
    // The path is written on M1 but resolved from the top level, which is how it reaches the
    // sibling M2.
    EXPECT_EQ(view.Root().Find("M1")->First<Probe>()->Referenced("peer")->Path(), "M2/Inner");
    EXPECT_THROW(engine::SceneFiles::Read(scenes, "Missing"), engine::ContentError);
}

}  // namespace
}  // namespace assets_test
