// The engine's drawing and UI components as content sees them: made by name from the module,
// authored fields read from JSON, bad values reported by field.
#include <gtest/gtest.h>

#include "engine/module.h"
#include "engine/render/headless_scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace {

// Compares full names exactly, so a caller must pass the "engine." prefix too. Gives null when no
// class of the module matches, which Build turns into an exception.
const engine::ClassInfo* ClassNamed(const std::string& name) {
    for (const engine::ClassInfo* info : engine::RegisterEngineModule().Classes())
        if (info->FullName() == name) return info;
    return nullptr;
}

// Takes the path content takes: look the class up by name, create it, attach it, then read its
// fields from JSON. The component is on the object before its fields are read, so a bad field
// throws with the component already added.
engine::Component& Build(engine::SceneObject& object, const std::string& cls, const char* fields) {
    const engine::ClassInfo* info = ClassNamed(cls);
    // A plain runtime_error, which the ContentError handler in the bad-values test does not catch:
    // a misspelt class name there fails the test instead of passing as a reported bad value.
    if (!info) throw std::runtime_error(cls + " is not registered");
    engine::Component& c = object.AddComponent(info->Create<engine::Component>());
    engine::PlainContext ctx;
    engine::LoadFields(c, engine::Json::parse(fields), ctx);
    return c;
}

TEST(UiClasses, EveryComponentIsMadeByItsFullNameWithItsAuthoredFields) {
    test::HeadlessScene s;
    auto& o = s.world.CreateObject("Thing");
    // Build returns the base type. Casting to a reference throws std::bad_cast if the name made
    // some other class, so each cast also checks which type was created.
    auto& camera = dynamic_cast<engine::Camera&>(Build(
        o, "engine.Camera",
        R"({"orthographicSize": 5, "depth": 1, "clearFlags": "Nothing", "cullingMask": ["UI"], "viewport": [0, 0, 1, 1]})"));
    EXPECT_EQ(camera.clearFlags, engine::CameraClearFlags::Nothing);
    EXPECT_EQ(camera.cullingMask, engine::LayerMask::Of({"UI"}));
    auto& renderer = dynamic_cast<engine::SpriteRenderer&>(
        Build(o, "engine.SpriteRenderer", R"({"flipX": true, "sortingOrder": 3})"));
    EXPECT_TRUE(renderer.flipX);
    auto& canvas = dynamic_cast<engine::Canvas&>(
        Build(o, "engine.Canvas", R"({"renderMode": "ScreenSpaceCamera", "sortingOrder": 100})"));
    EXPECT_EQ(canvas.sortingOrder, 100);
    auto& scaler = dynamic_cast<engine::CanvasScaler&>(Build(
        o, "engine.CanvasScaler",
        R"({"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1920, 1080], "screenMatchMode": "Expand"})"));
    EXPECT_EQ(scaler.screenMatchMode, engine::ScreenMatchMode::Expand);
    // With no fields to read, these two only need their names to be registered and an empty object
    // to load without an exception.
    Build(o, "engine.GraphicRaycaster", "{}");
    Build(o, "engine.EventSystem", "{}");
    auto& group =
        dynamic_cast<engine::CanvasGroup&>(Build(o, "engine.CanvasGroup", R"({"alpha": 0, "blocksRaycasts": false})"));
    EXPECT_FALSE(group.blocksRaycasts);

    auto& child = s.world.CreateObject("Button-Start", &o.GetTransform());
    Build(child, "engine.RectTransform", R"({"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})");
    auto& image =
        dynamic_cast<engine::Image&>(Build(child, "engine.Image", R"({"color": "#ff000080", "preserveAspect": true})"));
    // The last pair of hex digits is the alpha: 0x80 is 128, and 128/255 is about 0.502. The
    // tolerance is smaller than one step of 1/255, so a value one off would fail.
    EXPECT_NEAR(image.color.a, 128.0f / 255.0f, 1e-3f);
    auto& button = dynamic_cast<engine::Button&>(Build(
        child, "engine.Button",
        R"({"interactable": false, "onClick": [{"target": null, "component": "LevelMgr", "method": "Btn_Left", "argument": 2}]})"));
    ASSERT_EQ(button.onClick.size(), 1u);
    // std::get throws if the argument was stored as another type, so this checks that a JSON 2
    // arrives as an int as well as its value. The size is asserted first because indexing an empty
    // list would be undefined.
    EXPECT_EQ(std::get<int>(button.onClick[0].argument), 2);
    auto& slider = dynamic_cast<engine::Slider&>(Build(child, "engine.Slider", R"({"value": 0.25})"));
    EXPECT_FLOAT_EQ(slider.value, 0.25f);
    // The colour is a list of three numbers here and a hex string for the image above; both forms
    // have to load.
    auto& text = dynamic_cast<engine::Text&>(Build(
        child, "engine.Text",
        R"({"text": "关卡 1", "fontSize": 40, "alignment": "MiddleCenter", "horizontalOverflow": "Overflow", "color": [1, 1, 1]})"));
    EXPECT_EQ(text.alignment, engine::TextAnchor::MiddleCenter);
}

TEST(UiClasses, BadAuthoredValuesNameTheFieldAndTheProblem) {
    test::HeadlessScene s;
    auto& o = s.world.CreateObject("Thing");
    // `says` is a fragment the error text must contain, not the whole message.
    struct Case {
        const char* cls;
        const char* fields;
        const char* says;
    } cases[] = {
        {"engine.Camera", R"({"clearFlags": "Skybox"})", "Skybox"},
        {"engine.Camera", R"({"cullingMask": "UI"})", "layer names"},
        {"engine.Text", R"({"alignment": 3})", "member name"},
        {"engine.Button", R"({"onClick": [{"argument": [1]}]})", "argument"},
        {"engine.Button", R"({"onClick": [{"argument": 99999999999}]})",
         "field 'argument': 99999999999 is out of range (-2147483648 to 2147483647)"},
        {"engine.RectTransform", R"({"pivot": [0.5]})", "2 numbers"},
        {"engine.CanvasGroup", R"({"opacity": 1})", "opacity"},
    };
    for (const Case& c : cases) {
        try {
            Build(o, c.cls, c.fields);
            // Reached only when Build accepted the bad value. ADD_FAILURE does not end the test,
            // so the remaining cases still run.
            ADD_FAILURE() << c.cls << " " << c.fields << " was accepted";
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.fields << " -> " << e.what();
        }
    }
}

}  // namespace
