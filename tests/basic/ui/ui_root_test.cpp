// The UI root the manager builds, a scene-made root and camera, and camera fitting.
#include "basic/resources/global_system.h"
#include "basic/ui/camera_adaptive.h"
#include "basic/ui/screen_fit.h"
#include "engine/audio/audio_listener.h"
#include "engine/platform/screen.h"
#include "engine/reflect/add_component.h"
#include "engine/ui/canvas_scaler.h"
#include "ui_test_support.h"

namespace ui_test {
namespace {

// Checks what the managers leave in a world after its first frame. UIFixture's SetUp has made a
// world, the GameManager and one frame, so a test body starts with a finished UI root. A test that
// needs another start sets up the screen or scene first, then calls NewWorld() and
// GameManager::Instance() again, because the root is settled in the frame that follows. The camera
// fitting test uses no fixture and builds a world of its own for each case.
class UIRootTest : public UIFixture {};

TEST_F(UIRootTest, TheBuiltRootHasItsLayersCameraAndSettings) {
    engine::Canvas* canvas = UI().UIRoot();
    ASSERT_NE(canvas, nullptr);
    engine::SceneObject& root = canvas->Owner();
    EXPECT_EQ(root.Name(), "UIRoot");
    EXPECT_EQ(root.layer, engine::World::NameToLayer("UI"));
    EXPECT_EQ(canvas->renderMode, engine::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas->sortingOrder, 100);
    auto* scaler = root.GetComponent<engine::CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_EQ(scaler->uiScaleMode, engine::ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler->screenMatchMode, engine::ScreenMatchMode::Expand);

    std::vector<std::string> children;
    // The names are collected in sibling order and compared as a list, so a layer that moves fails
    // as surely as one that is missing. The order matters because a later sibling covers an
    // earlier one, which puts TOP over MID and MID over BOTTOM.
    for (size_t i = 0; i < root.GetTransform().ChildCount(); ++i)
        children.push_back(root.GetTransform().Child(i).Owner().Name());
    EXPECT_EQ(children, (std::vector<std::string>{"EventSystem", "BOTTOM", "MID", "TOP", "UICamera"}));

    engine::Camera* camera = UI().UICamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(canvas->worldCamera.Get(), camera);
    EXPECT_EQ(camera->clearFlags, engine::CameraClearFlags::Nothing);
    // The mask is compared whole: a camera that also saw a second layer would fail here.
    EXPECT_EQ(camera->cullingMask, engine::LayerMask::Of({"UI"}));
    EXPECT_EQ(camera->depth, 1.0f);
    EXPECT_EQ(camera->orthographicSize, 5.0f);
    EXPECT_NE(camera->Owner().GetComponent<engine::AudioListener>(), nullptr);
}

TEST_F(UIRootTest, SetUIResolutionSetsExactlyTheGivenVector) {
    // The vector is kept as given, even though it is upright: it is neither swapped nor multiplied
    // by kPortraitRoom, as the starting value is in the portrait test below.
    UI().SetUIResolution({1080.0f, 1920.0f});
    EXPECT_EQ(UI().UIRoot()->Owner().GetComponent<engine::CanvasScaler>()->referenceResolution,
              (engine::Vec2{1080.0f, 1920.0f}));
}

TEST_F(UIRootTest, PortraitOrientationSwapsTheStartingReferenceResolution) {
    // A portrait phone: the screen is taller than wide (the UI root follows the screen's shape).
    engine::Screen::ReportSize(1080, 1920);
    engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
    // Size and orientation have to be in place before this point, since the starting resolution is
    // chosen while the root is built. The fixture's own root was built earlier and would not show
    // the swap.
    NewWorld();
    QORVA::Basic::GameManager::Instance();
    RunFrames();
    // The screen is shared by the whole process, so it goes back to landscape for later tests. No
    // frame runs between this and the check, so the scaler still holds what it was built with.
    engine::Screen::ReportSize(1920, 1080);
    engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
    // Upright, with the room portrait screens get (screen_fit.h).
    EXPECT_EQ(UI().UIRoot()->Owner().GetComponent<engine::CanvasScaler>()->referenceResolution,
              (engine::Vec2{1080.0f * QORVA::Basic::kPortraitRoom, 1920.0f * QORVA::Basic::kPortraitRoom}));
}

TEST_F(UIRootTest, ASceneMadeRootAndCameraAreUsedAsTheyAre) {
    // The fixture's world already has a built root. In this fresh one the objects must exist
    // before the manager's first frame, which looks for them by name and builds only what it does
    // not find.
    NewWorld();
    engine::SceneObject& root = world.CreateObject("UIRoot");
    auto& canvas = engine::AddComponent<engine::Canvas>(root);
    // 7 here and 42 for the camera's depth differ from the built values 100 and 1, so any
    // overwriting shows.
    canvas.sortingOrder = 7;
    world.CreateObject("MyChild", &root.GetTransform());
    engine::SceneObject& cameraObject = world.CreateObject("UICamera");
    auto& camera = engine::AddComponent<engine::Camera>(cameraObject);
    camera.depth = 42.0f;

    QORVA::Basic::GameManager::Instance();
    RunFrames();
    EXPECT_EQ(UI().UIRoot(), &canvas);
    EXPECT_EQ(canvas.sortingOrder, 7);
    EXPECT_EQ(root.GetTransform().ChildCount(), 1u);  // nothing was added to it
    EXPECT_EQ(UI().UICamera(), &camera);
    EXPECT_EQ(camera.depth, 42.0f);
    // The test never sets worldCamera, so this link is the one thing the manager adds to the
    // scene's own objects.
    EXPECT_EQ(canvas.worldCamera.Get(), &camera);
}

// Camera fitting, in 32-bit floats, with the design (1920, 1080) at size 5.
TEST(CameraAdaptiveTest, FitsTheSizeToTheScreen) {
    struct Case {
        int w, h;
        bool width;
        float size;
    };
    // In width mode the size is 5 × design ratio / screen ratio when the screen is narrower than
    // the design. For 1440x1080 that is 5 × 1.7778 / 1.3333 = 6.6667, and for 1080x1920 it is 5 ×
    // 1.7778 / 0.5625 = 15.8025. The wider 2400x1080 would come to 4 but stays at 5. In height
    // mode the size is 5 on every screen here.
    const Case cases[] = {
        {1920, 1080, true, 5.0f},  {1440, 1080, true, 6.6667f}, {1080, 1920, true, 15.8025f}, {2400, 1080, true, 5.0f},
        {1440, 1080, false, 5.0f}, {1080, 1920, false, 5.0f},   {1920, 1080, false, 5.0f},
    };
    engine::Log::SetEchoToStderr(false);
    QORVA::Basic::RegisterModule();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.width ? " width" : " height"));
        engine::World world;
        // Reported before the component wakes, because the fit is made from the screen size at
        // activation; no frame is run in this test.
        engine::Screen::ReportSize(c.w, c.h);
        engine::SceneObject& o = world.CreateObject("Camera");
        o.SetActive(false);  // author the values before the component wakes
        auto& camera = engine::AddComponent<engine::Camera>(o);
        auto& fit = engine::AddComponent<QORVA::Basic::CameraAdaptive>(o);
        fit.m_designScreenRatio = {1920.0f, 1080.0f};
        fit.InitOrthograpgicSize = 5.0f;
        fit.m_ensureWidthOrHeight = c.width;
        o.SetActive(true);
        EXPECT_NEAR(camera.orthographicSize, c.size, 1e-4f);
        EXPECT_FLOAT_EQ(fit.GetWidthXRatio(), 1.0f);
        // Width mode writes the fitted size back into the starting field: after the 1440x1080 case
        // it holds 6.6667 and no longer 5.
        if (c.width) {
            EXPECT_FLOAT_EQ(fit.InitOrthograpgicSize, camera.orthographicSize);
        }
    }
    engine::Screen::ReportSize(1920, 1080);
    engine::Log::SetEchoToStderr(true);
}

}  // namespace
}  // namespace ui_test
