// Canvas drawing on the headless target: layout and scaling, canvas-group alpha, sliders, text.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/headless_scene.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/font_library.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace {

using engine::Color;
using engine::Rect;
using engine::Rgba8;
using test::HeadlessScene;

// The same red twice: the float colour handed to graphics, and the byte pixel expected back, where
// 1.0 has become 255. An exact match with kRed needs red drawn at full alpha.
constexpr Color kRedC{1, 0, 0, 1};
constexpr Rgba8 kRed{255, 0, 0, 255}, kBlack{0, 0, 0, 255};

// Compares within a thousandth of a pixel, because float arithmetic on anchors and pivots need not
// land on exact values.
void ExpectRect(Rect actual, Rect expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// The size is the anchors' span of the parent plus sizeDelta, and the pivot lands on the anchor
// point plus the position. Anchors and positions count upwards from the bottom-left, while the
// expected rectangles count downwards from the top. In the last case the anchors sit 50 up and the
// position adds 20, so the centre is at 70 and the top edge of the 10 high box at 75; 100 - 75
// gives y = 25.
TEST(UiLayout, AnchorsPivotSizeAndPositionGiveTheScreenRect) {
    HeadlessScene s(200, 100);
    auto& canvas = test::AddCanvas(s.world);
    struct Case {
        engine::Vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
        Rect expected;  // pixels from the top-left
    } cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 20}, {0, 0}, {80, 40, 40, 20}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 200, 100}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0}, {10, 5, 180, 90}},
        {{0, 1}, {0, 1}, {0, 1}, {30, 10}, {5, -5}, {5, 5, 30, 10}},               // top-left corner
        {{1, 0}, {1, 0}, {1, 0}, {30, 10}, {0, 0}, {170, 90, 30, 10}},             // bottom-right corner
        {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 10}, {0, 20}, {0, 25, 200, 10}},  // stretched across, up 20
    };
    // No frame is run, so ScreenRect() has to answer from the fields as they stand. The boxes pile
    // up under one canvas, which does not matter: a box is placed against its parent, not its
    // siblings.
    for (const Case& c : cases) {
        auto& object = s.world.CreateObject("Box", &canvas.GetTransform());
        auto& rt = object.AddComponent<engine::RectTransform>();
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.sizeDelta = c.sizeDelta;
        rt.anchoredPosition = c.position;
        ExpectRect(rt.ScreenRect(), c.expected);
    }
}

TEST(UiLayout, InsetsFromEdgesThenStretchCoverTheParent) {
    HeadlessScene s(200, 100);
    auto& canvas = test::AddCanvas(s.world);
    auto& layer = s.world.CreateObject("BOTTOM", &canvas.GetTransform()).AddComponent<engine::RectTransform>();
    // Zero inset and zero size leave the layer with no extent or offset of its own. The stretched
    // anchors, written last over whatever the edge calls set, then give exactly the parent's 200 x
    // 100.
    layer.SetInsetAndSizeFromParentEdge(engine::RectEdge::Left, 0, 0);
    layer.SetInsetAndSizeFromParentEdge(engine::RectEdge::Top, 0, 0);
    layer.anchorMin = {0, 0};
    layer.anchorMax = {1, 1};
    ExpectRect(layer.ScreenRect(), {0, 0, 200, 100});
    struct Case {
        engine::RectEdge horizontal, vertical;
        Rect expected;
    } cases[] = {
        {engine::RectEdge::Left, engine::RectEdge::Top, {10, 20, 30, 40}},
        {engine::RectEdge::Right, engine::RectEdge::Top, {160, 20, 30, 40}},
        {engine::RectEdge::Left, engine::RectEdge::Bottom, {10, 40, 30, 40}},
        {engine::RectEdge::Right, engine::RectEdge::Bottom, {160, 40, 30, 40}},
    };
    // The layer covers the whole canvas, so its edges are the screen's. From the right edge x is
    // 200 - 10 - 30 = 160, and from the bottom y is 100 - 20 - 40 = 40; from the left and the top
    // the insets 10 and 20 are the coordinates themselves.
    for (const Case& c : cases) {
        auto& box = s.world.CreateObject("Box", &layer.GetTransform()).AddComponent<engine::RectTransform>();
        box.pivot = {0.3f, 0.8f};  // the pivot does not move an edge-placed rectangle
        box.SetInsetAndSizeFromParentEdge(c.horizontal, 10, 30);
        box.SetInsetAndSizeFromParentEdge(c.vertical, 20, 40);
        ExpectRect(box.ScreenRect(), c.expected);
    }
}

// Expand takes the smaller of width / 1920 and height / 1080, so that the whole reference area
// fits. 1440 x 1080 gives 0.75 and 1, hence 0.75; 2400 x 1080 gives 1.25 and 1, hence 1; 1080 x
// 1920 gives 0.5625 and about 1.78, hence 0.5625.
TEST(UiLayout, ScaleWithScreenSizeExpandKeepsTheReferenceAreaVisible) {
    struct Case {
        int w, h;
        float factor;
    } cases[] = {{1920, 1080, 1.0f}, {960, 540, 0.5f}, {1440, 1080, 0.75f}, {2400, 1080, 1.0f}, {1080, 1920, 0.5625f}};
    for (const Case& c : cases) {
        HeadlessScene s(c.w, c.h);
        auto& canvas = test::AddCanvas(s.world);
        auto& scaler = canvas.Owner().AddComponent<engine::CanvasScaler>();
        scaler.uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = {1920, 1080};
        scaler.screenMatchMode = engine::ScreenMatchMode::Expand;
        EXPECT_NEAR(canvas.ScaleFactor(), c.factor, 1e-4f) << c.w << "x" << c.h;
        // A 100-unit box in the middle scales with the factor.
        auto& box = test::AddBox(canvas.Owner(), "Box", 0, 0, 100, 100).GetComponent<engine::RectTransform>()[0];
        // A hundred units multiply the error allowed in the factor, 1e-4, by a hundred, hence the
        // wider 1e-2 here.
        EXPECT_NEAR(box.ScreenRect().width, 100.0f * c.factor, 1e-2f);
    }
}

// The alphas of nested groups multiply, and the red lies over black, so the red byte shows the
// product: 0.5 gives about 127 and 0.5 x 0.5 about 64. The ranges leave room for rounding in the
// blending. A NaN alpha counts as zero and must not reach the pixels.
TEST(UiDrawing, GroupAlphaMultipliesAndZeroDrawsNothing) {
    struct Case {
        float outer, inner;
        int minRed, maxRed;
    } cases[] = {{1, 1, 255, 255}, {0.5f, 1, 120, 135}, {0.5f, 0.5f, 56, 72},
                 {0, 1, 0, 0},     {1, 0, 0, 0},        {NAN, 1, 0, 0}};
    for (const Case& c : cases) {
        HeadlessScene s(200, 100);
        auto& canvas = test::AddCanvas(s.world);
        // Panel and Inner both fill the canvas, so the red box keeps its canvas coordinates: x
        // from 50 to 150 and y from 25 to 75. The pixel at (100, 50) is its centre, and (20, 10)
        // lies outside it.
        auto& panel = test::AddBox(canvas.Owner(), "Panel", 0, 0, 200, 100);
        panel.AddComponent<engine::CanvasGroup>().alpha = c.outer;
        auto& inner = test::AddBox(panel, "Inner", 0, 0, 200, 100);
        inner.AddComponent<engine::CanvasGroup>().alpha = c.inner;
        test::AddColorBox(inner, "Red", 50, 25, 100, 50, kRedC);
        s.Frame();
        Rgba8 p = s.Pixel(100, 50);
        EXPECT_GE(p.r, c.minRed) << c.outer << " x " << c.inner;
        EXPECT_LE(p.r, c.maxRed) << c.outer << " x " << c.inner;
        EXPECT_EQ(s.Pixel(20, 10), kBlack);
    }
}

TEST(UiDrawing, LaterSiblingsAndHigherCanvasesLieOnTop) {
    HeadlessScene s(200, 100);
    // The canvas with the higher order is created first, so drawing in order of creation would put
    // it underneath and fail the test. Within the low canvas, Blue is added after Red and has to
    // cover it.
    auto& high = test::AddCanvas(s.world, "High", 5);
    auto& low = test::AddCanvas(s.world, "Low", 0);
    test::AddColorBox(high.Owner(), "Green", 0, 0, 100, 100, {0, 1, 0, 1});
    test::AddColorBox(low.Owner(), "Red", 0, 0, 200, 100, kRedC);
    test::AddColorBox(low.Owner(), "Blue", 150, 0, 50, 100, {0, 0, 1, 1});
    s.Frame();
    // The three points are green over red, red alone, and blue over red.
    EXPECT_EQ(s.Pixel(50, 50), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(s.Pixel(120, 50), kRed);
    EXPECT_EQ(s.Pixel(170, 50), (Rgba8{0, 0, 255, 255}));
}

TEST(UiDrawing, ACameraCanvasDrawsOnlyWhileItsCameraDrawsItsLayer) {
    HeadlessScene s(200, 100);
    auto& camera = test::AddCamera(s.world, "UICamera");
    // The camera clears nothing, so a black pixel means that the canvas was not drawn and cannot
    // be a background painted by this camera.
    camera.clearFlags = engine::CameraClearFlags::Nothing;
    camera.cullingMask = engine::LayerMask::Of({"UI"});
    auto& canvas = test::AddCanvas(s.world, "UIRoot");
    canvas.renderMode = engine::RenderMode::ScreenSpaceCamera;
    canvas.worldCamera = &camera;
    test::AddColorBox(canvas.Owner(), "Red", 0, 0, 200, 100, kRedC);
    struct Case {
        const char* layer;
        bool cameraEnabled;
        bool drawn;
    } cases[] = {{"UI", true, true}, {"Default", true, false}, {"UI", false, false}};
    // One scene serves all the cases, and the first one paints the screen red. The black expected
    // afterwards therefore also shows that a frame does not keep the picture of the one before.
    for (const Case& c : cases) {
        // The layer is changed on the canvas object alone and not on its Red child, so it is the
        // canvas's layer that the camera's mask is tested against.
        canvas.Owner().layer = engine::World::NameToLayer(c.layer);
        camera.SetEnabled(c.cameraEnabled);
        s.Frame();
        EXPECT_EQ(s.Pixel(100, 50), c.drawn ? kRed : kBlack) << c.layer << " camera on " << c.cameraEnabled;
    }
}

// Values outside 0 to 1 are clamped: 2 fills the whole bar and -1 none of it. NaN and infinity are
// not clamped but count as broken and draw as zero, so infinity gives an empty bar, not a full
// one.
TEST(UiDrawing, SliderFillsItsValueAndDrawsBrokenValuesAsZero) {
    struct Case {
        float value;
        float filled;  // fraction
    } cases[] = {{0.5f, 0.5f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 1.0f}, {-1.0f, 0.0f}, {NAN, 0.0f}, {INFINITY, 0.0f}};
    for (const Case& c : cases) {
        HeadlessScene s(200, 100);
        auto& canvas = test::AddCanvas(s.world);
        auto& slider = test::AddBox(canvas.Owner(), "Slider", 0, 40, 200, 20).AddComponent<engine::Slider>();
        slider.color = {0, 0, 1, 1};
        slider.fillColor = kRedC;
        slider.value = c.value;
        s.Frame();
        // The samples stand five pixels inside the ends and on both sides of the middle. At value
        // 0.5 the fill ends at x = 100, so 5 and 95 are red while 105 and 195 keep the slider's
        // blue.
        for (int x : {5, 95, 105, 195}) {
            bool inFill = float(x) < 200.0f * c.filled;
            EXPECT_EQ(s.Pixel(x, 50), inFill ? kRed : (Rgba8{0, 0, 255, 255})) << "value " << c.value << " x " << x;
        }
    }
}

TEST(UiDrawing, ASliderFillSpriteShowsItsLeftPartNotASqueezedWhole) {
    HeadlessScene s(200, 100);
    auto& canvas = test::AddCanvas(s.world);
    auto& slider = test::AddBox(canvas.Owner(), "Slider", 0, 40, 200, 20).AddComponent<engine::Slider>();
    // A transparent bar lets the black of the frame show wherever the fill does not reach, and the
    // white fill colour below leaves the sprite's own colours unchanged.
    slider.color = {0, 0, 0, 0};
    slider.fillColor = {1, 1, 1, 1};
    slider.fillSprite = test::TwoToneSprite(200, 20, "#ff0000", "#0000ff");
    slider.value = 0.5f;
    s.Frame();
    // At 0.5 the fill covers x from 0 to 100 and shows the left half of the sprite at its full
    // scale, so 75 is still red. Squeezing the whole sprite into that width would put its blue
    // half there. With the full value, x = 150 shows the blue.
    EXPECT_EQ(s.Pixel(75, 50), kRed);
    EXPECT_EQ(s.Pixel(125, 50), kBlack);
    slider.value = 1.0f;
    s.Frame();
    EXPECT_EQ(s.Pixel(150, 50), (Rgba8{0, 0, 255, 255}));
}

TEST(UiDrawing, ACoveringImageFillsItsRectangleWithTheCentreOfThePicture) {
    // Three 100 x 100 squares side by side: green, red, blue.
    auto stripes = test::SvgSprite(
        "<svg xmlns='http://www.w3.org/2000/svg' width='300' height='100'>"
        "<rect x='0' width='100' height='100' fill='#00ff00'/><rect x='100' width='100' height='100' fill='#ff0000'/>"
        "<rect x='200' width='100' height='100' fill='#0000ff'/></svg>");
    // The picture is three times as wide as the square it has to cover. Filling the height of 100
    // needs scale 1, which leaves 300 pixels of width for 100; cutting 100 from either side keeps
    // the red square.
    HeadlessScene s(200, 100);
    auto& canvas = test::AddCanvas(s.world);
    auto& image = test::AddBox(canvas.Owner(), "Backdrop", 50, 0, 100, 100).AddComponent<engine::Image>();
    image.sprite = stripes;
    image.cover = true;
    image.preserveAspect = true;  // cover wins
    s.Frame();
    // Four points two pixels inside the corners, and the centre. A picture that was merely fitted
    // inside would leave the corners black, and one stretched to the rectangle would show green
    // and blue at the sides.
    for (auto [x, y] : {std::pair{52, 2}, {147, 2}, {52, 97}, {147, 97}, {100, 50}})
        EXPECT_EQ(s.Pixel(x, y), kRed) << "the whole rectangle shows the middle square, at " << x << "," << y;
    EXPECT_EQ(s.Pixel(45, 50), kBlack) << "nothing outside the rectangle";
    EXPECT_EQ(s.Pixel(155, 50), kBlack);
    // With cover off, preserveAspect takes effect. The picture shrinks to 100 x 33 and lies
    // between about y = 33 and y = 67, so y = 10 is black. The point x = 60 is 10 pixels into it,
    // or 30 in the picture's own measure, which is in the green square.
    image.cover = false;
    s.Frame();
    EXPECT_EQ(s.Pixel(100, 10), kBlack) << "fitted inside, the picture leaves bands";
    EXPECT_EQ(s.Pixel(60, 50), (Rgba8{0, 255, 0, 255}));
}

// Counts bright pixels in a screen rectangle.
int Ink(const HeadlessScene& s, int x0, int y0, int x1, int y1) {
    int n = 0;
    // The right and bottom bounds are exclusive, so rectangles that share an edge count no pixel
    // twice. Brightness is judged by the red channel alone, so text to be counted needs a red
    // above 128; faint edge pixels fall out.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (s.Pixel(x, y).r > 128) ++n;
    return n;
}

// A graphic that notes each time it is drawn; `duringDraw` (when set) runs once, inside its
// first draw after being set.
class NotedGraphic : public engine::Graphic {
public:
    // The journal is kept by reference and written on each draw, so it has to outlive the last
    // frame in which this graphic is drawn.
    NotedGraphic(std::vector<std::string>& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
    std::function<void()> duringDraw;

    void Draw(const engine::GraphicDraw&) override {
        journal_.push_back(label_);
        // The callback is taken out before it runs. It draws the canvases again and so comes back
        // into this very method; were it still set, the nested draw would start it once more
        // without end.
        if (auto run = std::exchange(duringDraw, nullptr)) run();
    }

private:
    std::vector<std::string>& journal_;
    std::string label_;
};

// A canvas walk begun while another walk draws (here: a graphic drawing all canvases again
// after adding some) collects its own list: the outer walk draws exactly the canvases it began
// with, each once.
TEST(UiDrawing, ADrawThatDrawsTheCanvasesAgainLeavesTheOuterWalkAlone) {
    HeadlessScene s(200, 100);
    std::vector<std::string> journal;
    // Gives each graphic a canvas of its own, so the order of labels in the journal is the order
    // in which the canvases were drawn.
    auto noted = [&](const std::string& name, int order) -> NotedGraphic& {
        return test::AddCanvas(s.world, name, order).Owner().AddComponent<NotedGraphic>(journal, name);
    };
    NotedGraphic& a = noted("A", 0);
    noted("B", 10);
    // Earlier frames with more canvases leave room in whatever storage the walks reuse.
    std::vector<engine::SceneObject*> extra;
    for (int i = 0; i < 4; ++i) extra.push_back(&noted("extra", 1).Owner());
    s.Frame();
    for (auto* object : extra) s.world.Destroy(*object);
    s.Frame();
    // The journal is emptied after the warm-up frames, and the frame run after the Destroy calls
    // comes first, so the entries compared below stem from the direct DrawCanvases call alone.
    journal.clear();

    a.duringDraw = [&] {
        noted("C", 5);
        noted("D", 5);
        engine::DrawCanvases(s.world, *s.video);
    };
    // The outer walk begins with A and B. A notes itself and then starts the inner walk, which
    // sees four canvases and notes A, C, D and B by order 0, 5, 5 and 10. Back outside only B is
    // left, which gives A, A, C, D, B, B. An outer walk sharing the inner list could draw C and D
    // too, or skip B.
    engine::DrawCanvases(s.world, *s.video);
    EXPECT_EQ(journal, (std::vector<std::string>{"A", "A", "C", "D", "B", "B"}));
}

TEST(UiText, LatinAndChineseTextShowInItsRectangle) {
    HeadlessScene s(200, 100);
    auto& canvas = test::AddCanvas(s.world);
    auto& text = test::AddBox(canvas.Owner(), "Text", 10, 10, 180, 40).AddComponent<engine::Text>();
    text.text = "AB 你好";
    text.fontSize = 30;
    text.color = {1, 1, 1, 1};
    s.Frame();
    // The windows are kept apart so that one script cannot make up for the other: ink in the first
    // cannot come from the Chinese characters. The thresholds are low, since the exact count
    // depends on how the glyphs are rasterised.
    EXPECT_GT(Ink(s, 10, 10, 50, 50), 40) << "the Latin letters";
    EXPECT_GT(Ink(s, 70, 10, 140, 50), 80) << "the Chinese characters";
    EXPECT_EQ(Ink(s, 150, 10, 200, 100), 0) << "nothing past the end of the line";
    EXPECT_EQ(Ink(s, 0, 55, 200, 100), 0) << "nothing below the line";
}

TEST(UiText, AlignmentAndWrappingPlaceTheLines) {
    HeadlessScene s(200, 100);
    auto& canvas = test::AddCanvas(s.world);
    auto& text = test::AddBox(canvas.Owner(), "Text", 0, 0, 200, 100).AddComponent<engine::Text>();
    text.fontSize = 20;
    text.text = "II";
    text.alignment = engine::TextAnchor::LowerRight;
    s.Frame();
    // The text box is the whole canvas, so lower right means the screen's own corner: all ink has
    // to be in the last 50 columns, and some of it in the lowest 30 rows.
    EXPECT_EQ(Ink(s, 0, 0, 150, 100), 0);
    EXPECT_GT(Ink(s, 150, 70, 200, 100), 10);

    // Chinese breaks between characters: ten of them at 30 px make three lines in 120 px.
    text.alignment = engine::TextAnchor::UpperLeft;
    text.fontSize = 30;
    text.text = "你好你好你好你好你好";
    // The box is narrowed from 200 to 120 pixels after it has already been drawn once, so the line
    // breaks have to follow the new width. Four characters of 30 pixels fit a line, and ten of
    // them split into 4, 4 and 2.
    text.Owner().GetComponent<engine::RectTransform>()->SetInsetAndSizeFromParentEdge(engine::RectEdge::Left, 0, 120);
    s.Frame();
    EXPECT_GT(Ink(s, 0, 60, 120, 95), 50) << "a third line";
    EXPECT_EQ(Ink(s, 125, 0, 200, 100), 0) << "nothing past the wrapping width";
}

TEST(UiText, LayoutIsRedoneOnlyWhenStringOrSizeChange) {
    HeadlessScene s(200, 100);
    auto& canvas = test::AddCanvas(s.world);
    auto& text = test::AddBox(canvas.Owner(), "Text", 0, 0, 200, 50).AddComponent<engine::Text>();
    text.text = "12";
    s.Frame();
    // A second frame with nothing changed must reuse the layout of the first, so the count stays
    // at 1.
    s.Frame();
    EXPECT_EQ(text.LayoutCount(), 1);
    text.color = {1, 0, 0, 1};
    s.Frame();
    EXPECT_EQ(text.LayoutCount(), 1) << "a colour change only tints";
    EXPECT_GT(s.Pixel(0, 0).a, 0);
    text.text = "13";
    // A frame is drawn between the two changes so that the new string and the new size are counted
    // separately: 1 + 1 + 1 = 3.
    s.Frame();
    text.fontSize = 20;
    s.Frame();
    EXPECT_EQ(text.LayoutCount(), 3);
}

// A text of `size` and `color` in a 180x80 box at (10, 10) of a canvas of its own.
engine::Text& AddText(HeadlessScene& s, int size, Color color, const char* str) {
    auto& canvas = test::AddCanvas(s.world);
    auto& text = test::AddBox(canvas.Owner(), "Text", 10, 10, 180, 80).AddComponent<engine::Text>();
    text.fontSize = size;
    text.color = color;
    text.text = str;
    return text;
}

TEST(UiText, TextsPreparedForLaterChangeNothingThatIsDrawn) {
    // The first frames of the same text, drawn without and then with texts prepared for later
    // (one output at a time).
    auto frames = [](bool prepare) {
        // Each run gets a scene of its own, so the second cannot profit from what the first left
        // in its renderer.
        HeadlessScene s(200, 100);
        auto& text = AddText(s, 24, {0.3f, 0.2f, 0.3f, 1.0f}, "AB 你好");
        if (prepare) text.Prepare("别着急，她走远了还会再回来的。\n抓错人可是要扣机会的");
        std::vector<Rgba8> pixels;
        for (int frame = 0; frame < 4; ++frame) {
            s.Frame();
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 200; ++x) pixels.push_back(s.Pixel(x, y));
        }
        return pixels;
    };
    const std::vector<Rgba8> plain = frames(false), prepared = frames(true);
    // Checked first because the loop below indexes both lists by the length of one.
    ASSERT_EQ(plain.size(), prepared.size());
    size_t differ = 0;
    // The differences are counted instead of comparing the lists directly, so that a failure
    // prints one number and not two lists of 80,000 pixels.
    for (size_t i = 0; i < plain.size(); ++i) differ += !(plain[i] == prepared[i]);
    EXPECT_EQ(differ, 0u) << "pixels of four frames differ";
    // Guards against two equally empty runs: if every pixel equalled the first, nothing would have
    // been drawn and the comparison above would prove nothing.
    EXPECT_NE(std::count(plain.begin(), plain.end(), plain.front()), std::ptrdiff_t(plain.size()))
        << "the text is drawn";
}

TEST(UiText, InvalidUtf8DrawsReplacementsInsteadOfFailing) {
    HeadlessScene s(200, 100);
    auto& canvas = test::AddCanvas(s.world);
    auto& text = test::AddBox(canvas.Owner(), "Text", 0, 0, 200, 50).AddComponent<engine::Text>();
    text.fontSize = 30;
    // The bytes FF and FE never occur in UTF-8, and E4 BD is the start of a three-byte character
    // cut off by the end of the string. A decoder that trusts the lead byte would read past the
    // end here.
    text.text = std::string("A\xff\xfe\xe4\xbd", 5);
    s.Frame();
    EXPECT_GT(Ink(s, 0, 0, 200, 50), 20);
}

// A glyph lets its pixels go once a renderer has copied them; asked again, it renders the same.
TEST(UiText, AGlyphLetGoRendersTheSamePixelsAndKeepsItsSize) {
    engine::FontFace* face = engine::FontLibrary::Instance().DefaultFace(30);
    ASSERT_NE(face, nullptr);
    // The pitch is the length of a row in bytes and may exceed the width, so it is divided by 4 to
    // step through 32-bit pixels. The result is a copy, which can still be compared once the
    // surface is gone.
    auto pixelsOf = [](SDL_Surface* s) {
        std::vector<uint32_t> out;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) out.push_back(static_cast<const uint32_t*>(s->pixels)[y * s->pitch / 4 + x]);
        return out;
    };
    for (char32_t cp : {U'A', U'g', U'你'}) {
        const engine::Glyph& glyph = *face->GlyphOf(cp);
        SDL_Surface* first = glyph.Pixels();
        ASSERT_NE(first, nullptr);
        // Pixels and size are copied before PixelsCopied() is called, because the surface may not
        // be touched after that.
        const std::vector<uint32_t> before = pixelsOf(first);
        const int w = first->w, h = first->h;
        glyph.PixelsCopied();
        // The size and the blank test have to be answered without the pixels, as layout may ask
        // for them long after the pixels were let go.
        EXPECT_EQ(glyph.Width(), w);
        EXPECT_EQ(glyph.Height(), h);
        EXPECT_FALSE(glyph.Blank());
        SDL_Surface* again = glyph.Pixels();
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->w, w);
        EXPECT_EQ(pixelsOf(again), before) << "code point " << uint32_t(cp);
        glyph.PixelsCopied();
    }
    // A space has no pixels to give, so callers must be ready for a null surface, yet it still has
    // to move the pen forward.
    const engine::Glyph& space = *face->GlyphOf(U' ');
    EXPECT_TRUE(space.Blank());
    EXPECT_EQ(space.Pixels(), nullptr);
    EXPECT_GT(space.advance, 0);
}

TEST(UiText, TextDrawsTheSameWhenItsGlyphTexturesAreMadeAgain) {
    HeadlessScene s(200, 100);
    AddText(s, 26, {0.9f, 0.6f, 0.2f, 1.0f}, "Ag 你好，抓错人");
    auto frame = [&] {
        s.Frame();
        std::vector<Rgba8> pixels;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) pixels.push_back(s.Pixel(x, y));
        return pixels;
    };
    const std::vector<Rgba8> first = frame();
    // Makes sure that there is text in the first frame, since two blank frames would also be
    // equal.
    EXPECT_GT(Ink(s, 0, 0, 200, 100), 100);
    s.video->DropTextures();
    EXPECT_EQ(frame(), first) << "the glyphs rendered again for their new textures";
}

}  // namespace
