// The UI root and camera fitting follow the screen whenever it changes: the reference
// resolution takes the screen's shape (with room on portrait screens), the layers keep out of
// the safe-area insets, and a fitted camera fits again from its design size.
#include "basic/ui/screen_fit.h"

#include "basic/ui/camera_adaptive.h"
#include "engine/platform/screen.h"
#include "engine/reflect/add_component.h"
#include "engine/ui/canvas_scaler.h"
#include "ui_test_support.h"

namespace ui_test {
namespace {

using QORVA::Basic::kPortraitRoom;

// Size, orientation and insets belong to the whole process. Restoring them in a destructor also
// covers a test that returns early from a failed assertion.
struct ScreenRestore {
    ~ScreenRestore() {
        engine::Screen::ReportSize(1920, 1080);
        engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
        engine::Screen::SetSafeAreaInsets({});
    }
};

// The design may be given lying or standing; the screen's shape decides which way the result is
// turned. A design of 1080 x 1920 on a 2400 x 1080 screen becomes 1920 x 1080, while a square
// screen gives no direction and the design stays as it is.
TEST(ReferenceForShape, LiesOnWideScreensStandsWithRoomOnTallOnesAndKeepsTheDesignOnSquares) {
    struct Case {
        engine::Vec2 design;
        int w, h;
        engine::Vec2 reference;
    } cases[] = {
        {{1920, 1080}, 1920, 1080, {1920, 1080}},
        {{1080, 1920}, 2400, 1080, {1920, 1080}},
        {{1920, 1080}, 1080, 1920, {1080 * kPortraitRoom, 1920 * kPortraitRoom}},
        {{1080, 1920}, 1080, 2340, {1080 * kPortraitRoom, 1920 * kPortraitRoom}},
        {{1920, 1080}, 1000, 1000, {1920, 1080}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QORVA::Basic::ReferenceForShape(c.design, c.w, c.h), c.reference)
            << c.design.x << "x" << c.design.y << " on " << c.w << "x" << c.h;
}

class ScreenFitTest : public UIFixture {
protected:
    engine::CanvasScaler& Scaler() { return *UI().UIRoot()->Owner().GetComponent<engine::CanvasScaler>(); }
    // The name must be that of an existing layer directly under the UI root, since the result is
    // dereferenced without a test.
    engine::RectTransform& Layer(const char* name) {
        return *UI().UIRoot()->GetTransform().FindDirectChild(name)->Owner().GetComponent<engine::RectTransform>();
    }
    // As a member it is destroyed with the fixture object, after TearDown has run, so the screen
    // does not change while the world is being taken down.
    ScreenRestore restore;
};

TEST_F(ScreenFitTest, TheReferenceFollowsEveryChangeOfTheScreensShape) {
    UI().SetUIResolution({1920.0f, 1080.0f});
    engine::Screen::ReportSize(1080, 1920);  // rotated to portrait
    // Reporting a size does not refit anything by itself; the reference is checked after the next
    // frame.
    RunFrames();
    EXPECT_EQ(Scaler().referenceResolution, (engine::Vec2{1080 * kPortraitRoom, 1920 * kPortraitRoom}));
    // On 1080 x 1920 the canvas is 1350 units wide: buttons keep 0.8 of their size, not 0.56.
    EXPECT_FLOAT_EQ(UI().UIRoot()->ScaleFactor(), 1.0f / kPortraitRoom);
    engine::Screen::ReportSize(2400, 1080);  // and back to landscape
    RunFrames();
    // The design comes back exactly, so the portrait room is applied to the design each time and
    // does not build up over rotations.
    EXPECT_EQ(Scaler().referenceResolution, (engine::Vec2{1920.0f, 1080.0f}));
}

// The screen does not change after the new reference is set, so a fit triggered by screen changes
// alone would miss it. The value stands as given until the frame runs and then gets its portrait
// room.
TEST_F(ScreenFitTest, AReferenceSetLaterIsFittedToTheScreenInTheNextFrame) {
    engine::Screen::ReportSize(1080, 1920);
    RunFrames();
    UI().SetUIResolution({1920.0f, 1080.0f});
    EXPECT_EQ(Scaler().referenceResolution, (engine::Vec2{1920.0f, 1080.0f})) << "set exactly as given";
    RunFrames();
    EXPECT_EQ(Scaler().referenceResolution, (engine::Vec2{1080 * kPortraitRoom, 1920 * kPortraitRoom}));
}

TEST_F(ScreenFitTest, TheLayersKeepOutOfTheSafeAreaInsets) {
    engine::Screen::ReportSize(2340, 1080);
    // The four insets are left, top, right and bottom in pixels: the layers must span 120 to 2340
    // - 60 = 2280 across and 30 to 1080 down.
    engine::Screen::SetSafeAreaInsets({120, 30, 60, 0});  // a notch on the left, a bar on top
    RunFrames();
    for (const char* name : {"BOTTOM", "MID", "TOP"}) {
        engine::Rect r = Layer(name).ScreenRect();
        EXPECT_NEAR(r.x, 120.0f, 0.01f) << name;
        EXPECT_NEAR(r.y, 30.0f, 0.01f) << name;
        EXPECT_NEAR(r.XMax(), 2340.0f - 60.0f, 0.01f) << name;
        EXPECT_NEAR(r.YMax(), 1080.0f, 0.01f) << name;
    }
    engine::Screen::SetSafeAreaInsets({});
    RunFrames();
    // Without insets the layers grow back to the full screen, so the earlier margins are not kept.
    EXPECT_EQ(Layer("MID").ScreenRect(), (engine::Rect{0.0f, 0.0f, 2340.0f, 1080.0f}));
}

TEST_F(ScreenFitTest, ABackdropBleedsOutOfTheSafeAreaToCoverTheWholeScreen) {
    engine::Screen::ReportSize(2340, 1080);
    engine::Screen::SetSafeAreaInsets({120, 30, 60, 10});
    // The layer must already have moved in by the insets; the backdrop is then stretched over that
    // smaller area and bled out from it.
    RunFrames();
    engine::SceneObject& backdrop = world.CreateObject("Backdrop", &Layer("BOTTOM").GetTransform());
    auto& rect = engine::AddComponent<engine::RectTransform>(backdrop);
    rect.Stretch();
    EXPECT_TRUE(QORVA::Basic::StretchesOverParent(rect));
    // The insets are in screen pixels while the rect is laid out in canvas units, so the scale
    // factor is needed to convert between them.
    QORVA::Basic::BleedBackdrop(rect, engine::Screen::SafeAreaInsets(), UI().UIRoot()->ScaleFactor());
    // Because the answer changes from true to false, code that asks before bleeding does not bleed
    // the same backdrop twice.
    EXPECT_FALSE(QORVA::Basic::StretchesOverParent(rect)) << "a bled backdrop is no longer a plain stretch";
    engine::Rect r = rect.ScreenRect();
    EXPECT_NEAR(r.x, 0.0f, 0.01f);
    EXPECT_NEAR(r.y, 0.0f, 0.01f);
    EXPECT_NEAR(r.width, 2340.0f, 0.01f);
    EXPECT_NEAR(r.height, 1080.0f, 0.01f);
}

// Width fitting with the design (1920, 1080) at size 5, on the screens the view passes through.
TEST(CameraAdaptiveTest, FitsAgainFromTheDesignSizeWhenTheScreenChanges) {
    // Declared first and so destroyed last, after the world and its camera are gone.
    ScreenRestore restore;
    engine::Log::SetEchoToStderr(false);
    QORVA::Basic::RegisterModule();
    engine::World world;
    engine::FixedStepClock clock;
    engine::Screen::ReportSize(1920, 1080);
    engine::SceneObject& o = world.CreateObject("Camera");
    // The object stays inactive until the design size and mode are filled in, so the fit does not
    // start from default values.
    o.SetActive(false);
    auto& camera = engine::AddComponent<engine::Camera>(o);
    auto& fit = engine::AddComponent<QORVA::Basic::CameraAdaptive>(o);
    fit.m_designScreenRatio = {1920.0f, 1080.0f};
    fit.InitOrthograpgicSize = 5.0f;
    fit.m_ensureWidthOrHeight = true;
    o.SetActive(true);
    world.RunFrame(clock);
    // At size 5 the design shows a half width of 5 x 1920 / 1080 = 8.8889. Keeping it on 1080 x
    // 1920 needs 8.8889 / 0.5625 = 15.8025, and on 1440 x 1080 it needs 6.6667. On 2400 x 1080 it
    // would need only 4, but the size does not drop below the design's 5.
    struct Step {
        int w, h;
        float size;
    } steps[] = {{1080, 1920, 15.8025f}, {1440, 1080, 6.6667f}, {2400, 1080, 5.0f}, {1920, 1080, 5.0f}};
    for (const Step& s : steps) {
        engine::Screen::ReportSize(s.w, s.h);
        world.RunFrame(clock);
        // The steps run on one camera, so a fit that started from the previous result instead of
        // the design size would drift away from these values.
        EXPECT_NEAR(camera.orthographicSize, s.size, 1e-4f) << s.w << "x" << s.h;
        EXPECT_FLOAT_EQ(fit.GetWidthXRatio(), 1.0f);
    }
    engine::Log::SetEchoToStderr(true);
}

}  // namespace
}  // namespace ui_test
