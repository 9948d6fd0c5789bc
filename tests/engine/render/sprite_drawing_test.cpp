// World drawing on the headless target: where sprites land, mirroring, sorting, alpha, culling
// by layer, cameras in depth order, screenshots and resizing.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/platform/screen.h"
#include "engine/render/texture_cache.h"
#include "engine/render/headless_scene.h"

namespace {

using engine::Rgba8;
using test::HeadlessScene;

// Black is what an untouched pixel shows: the main camera's clear colour in these scenes.
constexpr Rgba8 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255}, kBlack{0, 0, 0, 255};

// Turns a colour into text for failure messages, where the numbers say more than a dump of bytes.
std::string Show(Rgba8 c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

// 200×100 pixels; camera size 0.5 gives 100 pixels per world unit, world (0,0) at pixel (100,50).
struct SpriteScene : HeadlessScene {
    // The size is half the height seen, so 100 pixels cover 2 * 0.5 = 1 world unit. Every pixel
    // position in the tests below rests on this.
    SpriteScene() { camera.orthographicSize = 0.5f; }
    // Puts each sprite on an object of its own and returns the renderer, so a test can change it
    // before the next Frame().
    engine::SpriteRenderer& Add(const std::shared_ptr<engine::Sprite>& sprite, engine::Vec3 at = {}) {
        auto& r = world.CreateObject("Sprite").AddComponent<engine::SpriteRenderer>();
        r.sprite = sprite;
        r.GetTransform().localPosition = at;
        return r;
    }
    // Set up after the base class has made the world and before the constructor's body runs, which
    // is why the body can already use it.
    engine::Camera& camera = test::AddCamera(world);
};

TEST(SpriteDrawing, LandsAtItsPivotWithOneHundredPixelsPerUnit) {
    SpriteScene s;
    s.Add(test::TwoToneSprite(40, 20, "#ff0000", "#0000ff"));
    s.Frame();
    // With the pivot at the centre, red covers columns 80 to 99 and blue 100 to 119. The probes
    // stay clear of the edges, so a blended edge pixel cannot decide the result.
    EXPECT_EQ(s.Pixel(85, 45), kRed) << Show(s.Pixel(85, 45));
    EXPECT_EQ(s.Pixel(115, 55), kBlue) << Show(s.Pixel(115, 55));
    EXPECT_EQ(s.Pixel(78, 50), kBlack);   // 40 px wide: 80..120
    EXPECT_EQ(s.Pixel(100, 38), kBlack);  // 20 px high: 40..60
}

TEST(SpriteDrawing, ASizeAHairOffWholePixelsIsDrawnAtTheWholeSize) {
    // The widths come to 39.9996 and 40.0004 pixels. Cutting the first down would lose column 119,
    // and rounding the second up would add column 120.
    for (float scale : {0.99999f, 1.00001f}) {
        SpriteScene s;
        auto& r = s.Add(test::TwoToneSprite(40, 20, "#ff0000", "#0000ff"));
        r.GetTransform().localScale.x = scale;
        s.Frame();
        SCOPED_TRACE(scale);
        EXPECT_EQ(s.Pixel(80, 50), kRed);
        EXPECT_EQ(s.Pixel(119, 50), kBlue) << "the last column is there";
        EXPECT_EQ(s.Pixel(120, 50), kBlack);
    }
}

TEST(SpriteDrawing, WhatIsDestroyedDuringAFrameIsNotDrawnInIt) {
    SpriteScene s;
    auto& r = s.Add(test::TwoToneSprite(40, 20, "#ff0000", "#ff0000"));
    s.Frame();
    // Without this check the black pixel below could simply mean that the sprite was never drawn.
    ASSERT_EQ(s.Pixel(100, 50), kRed);
    // The hook runs in the input phase, inside the frame but before drawing. The renderer must
    // already be out of the picture then, and `r` must not be used after this frame.
    s.world.AddFrameHook(engine::FramePhase::Input, [&] { s.world.Destroy(r.Owner()); });
    s.Frame();
    EXPECT_EQ(s.Pixel(100, 50), kBlack);
}

TEST(SpriteDrawing, PixelsPerUnitAndPivotOfTheSprite) {
    SpriteScene s;
    auto sprite = test::TwoToneSprite(40, 20, "#ff0000", "#ff0000");
    sprite->pixelsPerUnit = 50.0f;  // twice as large: 80×40 pixels
    sprite->pivot = {0.0f, 0.0f};   // bottom-left corner on the position
    s.Add(sprite);
    s.Frame();
    // At 50 pixels per unit the sprite is 0.8 x 0.4 units, here 80 x 40 pixels. From the pivot at
    // 100,50 it reaches right to column 179 and up to row 10.
    EXPECT_EQ(s.Pixel(175, 15), kRed);  // right of and above the centre
    EXPECT_EQ(s.Pixel(185, 15), kBlack);
    EXPECT_EQ(s.Pixel(95, 40), kBlack);  // nothing left of the pivot
}

TEST(SpriteDrawing, MirroringSwapsTheHalves) {
    // A flip and a negative scale each mirror once, so together they cancel out: flipX with -1 has
    // red on the left again.
    struct Case {
        bool flipX;
        float scaleX;
        bool redOnLeft;
    } cases[] = {{false, 1.0f, true}, {true, 1.0f, false}, {false, -1.0f, false},
                 {true, -1.0f, true}, {true, 2.0f, false}, {false, -2.0f, false}};
    for (const Case& c : cases) {
        SpriteScene s;
        auto& r = s.Add(test::TwoToneSprite(40, 20, "#ff0000", "#0000ff"));
        r.flipX = c.flipX;
        r.GetTransform().localScale.x = c.scaleX;
        // The first frame scales and mirrors on the fly, later ones copy a ready-made form.
        for (int frame = 1; frame <= 3; ++frame) {
            // The scene stays the same for all three frames, so the ready-made form is held to the
            // same pixels as the first drawing.
            s.Frame();
            SCOPED_TRACE("flipX " + std::to_string(c.flipX) + " scale " + std::to_string(c.scaleX) + " frame " +
                         std::to_string(frame));
            EXPECT_EQ(s.Pixel(85, 50), c.redOnLeft ? kRed : kBlue);
            EXPECT_EQ(s.Pixel(115, 50), c.redOnLeft ? kBlue : kRed);
            // Only at double width does the sprite cover columns 60 to 139, so these outer probes
            // apply to scale 2 alone and show that the size was kept while mirroring.
            if (std::fabs(c.scaleX) > 1.5f) {
                EXPECT_EQ(s.Pixel(65, 50), c.redOnLeft ? kRed : kBlue);
                EXPECT_EQ(s.Pixel(135, 50), c.redOnLeft ? kBlue : kRed);
            }
        }
    }
}

TEST(SpriteDrawing, ReadyMadeFormsFollowTheDrawAndAreFreedWhenUnused) {
    // A small picture keeps its made forms as it keeps its own texture; a large one's go.
    struct Case {
        int w, h;
        // How many forms are left once the sprite has gone undrawn for longer than the cache keeps
        // things.
        size_t keptForms;
    } cases[] = {{160, 120, 0u}, {40, 20, 1u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        SpriteScene s;
        auto& r = s.Add(test::TwoToneSprite(c.w, c.h, "#ff0000", "#0000ff"));
        r.flipX = true;
        auto& textures = s.video->Textures();
        s.Frame();
        s.Frame();
        // Two equal frames are enough to have a form made, and the mirrored sprite needs just one.
        EXPECT_EQ(textures.FittedSize(), 1u);
        // A size that changes every frame is drawn on the fly, and still lands right.
        for (int frame = 0; frame < 3; ++frame) {
            // The scales run 1.5, 1.75 and 2.0, so no size is asked for twice. The sprite is still
            // flipped, hence red on the right.
            r.GetTransform().localScale.x = 1.5f + 0.25f * float(frame);
            s.Frame();
            EXPECT_EQ(s.Pixel(110, 50), kRed);
            EXPECT_EQ(s.Pixel(90, 50), kBlue);
        }
        r.SetEnabled(false);
        // The loop runs kKeepFrames + 2 times, which takes the last use safely past the limit.
        // Frames have to be run because age is counted in them, not in time.
        for (long long i = 0; i <= engine::TextureCache::kKeepFrames + 1; ++i) s.Frame();
        EXPECT_EQ(textures.FittedSize(), c.keptForms) << "the forms asked for once go in any case";
    }
}

TEST(SpriteDrawing, OnlyTheTextureKeepsThePixelsAndItGoesWhenNotDrawn) {
    SpriteScene s;
    // The size matters: a small picture keeps its texture, and the count of 0 below would not be
    // reached.
    auto sprite = test::TwoToneSprite(160, 120, "#ff0000", "#0000ff");  // large enough to be let go
    auto& r = s.Add(sprite);
    auto& textures = s.video->Textures();
    s.Frame();
    EXPECT_EQ(s.Pixel(85, 50), kRed);
    // From here on the texture holds the only copy of the pixels, so losing it means decoding the
    // picture again.
    EXPECT_FALSE(sprite->HoldsPixels()) << "the decoded pixels go once the texture is made";
    EXPECT_EQ(textures.Size(), 1u);

    r.SetEnabled(false);
    for (long long i = 0; i <= engine::TextureCache::kKeepFrames + 1; ++i) s.Frame();
    EXPECT_EQ(textures.Size(), 0u) << "a texture not drawn lately is freed";
    r.SetEnabled(true);
    // Nothing is left from before: the texture was freed and the sprite holds no pixels, so this
    // one frame has to decode, upload and draw.
    s.Frame();
    EXPECT_EQ(s.Pixel(85, 50), kRed) << "drawn again, the picture is decoded again";
    EXPECT_EQ(s.Pixel(115, 50), kBlue);
    EXPECT_FALSE(sprite->HoldsPixels());
}

TEST(SpriteDrawing, MirroringAnOffCentrePivotMirrorsAroundThePivot) {
    SpriteScene s;
    auto sprite = test::TwoToneSprite(40, 20, "#ff0000", "#0000ff");
    // The pivot sits on the left edge, so unflipped the picture would cover 100 to 139. Mirrored
    // around the pivot, blue lies at 60 to 79 and red at 80 to 99.
    sprite->pivot = {0.0f, 0.5f};
    auto& r = s.Add(sprite);
    r.flipX = true;  // the picture now extends to the left of its position: 60..100
    s.Frame();
    EXPECT_EQ(s.Pixel(65, 50), kBlue);
    EXPECT_EQ(s.Pixel(95, 50), kRed);
    EXPECT_EQ(s.Pixel(105, 50), kBlack);
}

TEST(SpriteDrawing, HigherSortingOrderDrawsOnTopWhateverTheCreationOrder) {
    // With one creation order alone, drawing in order of creation could pass by luck; with both,
    // only the sorting order explains green on top.
    for (bool greenFirst : {true, false}) {
        SpriteScene s;
        auto green = test::TwoToneSprite(40, 20, "#00ff00", "#00ff00");
        auto red = test::TwoToneSprite(40, 20, "#ff0000", "#ff0000");
        engine::SpriteRenderer* g = nullptr;
        engine::SpriteRenderer* r = nullptr;
        if (greenFirst) {
            g = &s.Add(green);
            r = &s.Add(red);
        } else {
            r = &s.Add(red);
            g = &s.Add(green);
        }
        g->sortingOrder = 5;
        // A negative order is used to show that the values are compared as signed numbers.
        r->sortingOrder = -1;
        s.Frame();
        EXPECT_EQ(s.Pixel(100, 50), kGreen) << "green created first: " << greenFirst;
    }
}

TEST(SpriteDrawing, ColourAlphaBlendsAndZeroDrawsNothing) {
    struct Case {
        float alpha;
        // Half of 255 is 127.5, and the range leaves room for how the renderer rounds. At alpha 1
        // and 0 the result has to be exact.
        int minRed, maxRed;
    } cases[] = {{1.0f, 255, 255}, {0.5f, 120, 135}, {0.0f, 0, 0}};
    for (const Case& c : cases) {
        SpriteScene s;
        auto& r = s.Add(test::TwoToneSprite(40, 20, "#ff0000", "#ff0000"));
        r.color.a = c.alpha;
        s.Frame();
        Rgba8 p = s.Pixel(100, 50);
        EXPECT_GE(p.r, c.minRed) << "alpha " << c.alpha << " " << Show(p);
        EXPECT_LE(p.r, c.maxRed) << "alpha " << c.alpha << " " << Show(p);
        EXPECT_EQ(p.g, 0);
    }
}

TEST(SpriteDrawing, SeeThroughPixelsBlendAtFullAlphaAndOpaqueOnesCover) {
    // An opaque picture is copied without blending; one with see-through pixels must still blend.
    SpriteScene s;
    // Blue lies beneath so that blending shows in two channels: what the glass adds in red it
    // takes from blue.
    s.Add(test::TwoToneSprite(40, 20, "#0000ff", "#0000ff"));
    auto& glass =
        s.Add(test::SvgSprite("<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'><rect width='40' "
                              "height='20' fill='#ff0000' fill-opacity='0.5'/></svg>"));
    glass.sortingOrder = 1;
    s.Frame();
    Rgba8 p = s.Pixel(100, 50);
    EXPECT_NEAR(p.r, 128, 8) << Show(p);
    EXPECT_NEAR(p.b, 128, 8) << Show(p);
    // The glass's shared alpha and the colour's multiply.
    glass.color.a = 0.5f;
    s.Frame();
    p = s.Pixel(100, 50);
    // The two alphas give 0.5 * 0.5 = 0.25, so red is about 64 and blue keeps about 191.
    EXPECT_NEAR(p.r, 64, 8) << Show(p);
    EXPECT_NEAR(p.b, 191, 8) << Show(p);
    // The sprite is swapped on a renderer that has already drawn, so nothing remembered from the
    // old picture may carry over.
    glass.sprite = test::SvgSprite(
        "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'><rect width='40' "
        "height='20' fill='#ff0000' fill-opacity='0'/></svg>");
    s.Frame();
    EXPECT_EQ(s.Pixel(100, 50), kBlue) << "a picture with nothing to see draws nothing";
    glass.color.a = 1.0f;
    // Going back from a see-through to an opaque picture must fully cover the blue; a leftover
    // alpha would show as a mixed colour.
    glass.sprite = test::TwoToneSprite(40, 20, "#ff0000", "#ff0000");
    s.Frame();
    EXPECT_EQ(s.Pixel(100, 50), kRed);
}

TEST(SpriteDrawing, ReadyMadeTintsAndFadesLookAsTheRenderersOwn) {
    // The first frame tints and fades on the fly; later ones copy a ready-made form.
    const std::string solid =
        "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'><rect width='40' "
        "height='20' fill='#ffcc66'/></svg>";
    // One alpha over the whole picture, unlike the next, whose left half is opaque and whose right
    // half is at 0.5. A single alpha for the whole copy cannot stand for the latter.
    const std::string glass =
        "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'><rect width='40' "
        "height='20' fill='#ffcc66' fill-opacity='0.6'/></svg>";
    const std::string edged =
        "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'><rect width='20' "
        "height='20' fill='#ffcc66'/><rect x='20' width='20' height='20' fill='#ffcc66' "
        "fill-opacity='0.5'/></svg>";
    struct Case {
        const char* name;
        // A reference to one of the strings above, which live until the test ends.
        const std::string& svg;
        engine::Color color;
    } cases[] = {
        {"opaque, tinted", solid, {0.5f, 1.0f, 0.8f, 1.0f}},
        {"opaque, faded", solid, {1.0f, 1.0f, 1.0f, 0.5f}},
        {"see-through, tinted and faded", glass, {0.78f, 0.78f, 0.78f, 0.5f}},
        {"alpha of its own, faded", edged, {1.0f, 1.0f, 1.0f, 0.4f}},
        {"alpha of its own, tinted and faded", edged, {0.78f, 0.6f, 0.78f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteScene s;
        s.Add(test::TwoToneSprite(40, 20, "#0000ff", "#0000ff"));
        auto& top = s.Add(test::SvgSprite(c.svg));
        top.sortingOrder = 1;
        top.color = c.color;
        s.Frame();
        // Taken as values after the first frame, so they remain the yardstick while later frames
        // redraw the target.
        Rgba8 left = s.Pixel(90, 50), right = s.Pixel(110, 50);
        for (int frame = 2; frame <= 3; ++frame) s.Frame();
        // Only the top sprite needs a form; the blue one beneath is untinted, unscaled and opaque.
        EXPECT_EQ(s.video->Textures().FittedSize(), 1u);
        // Both halves are compared because their alphas differ in the edged picture. A tolerance
        // of 2 allows for rounding at a different step: the made form has tint and fade worked
        // into its pixels before it is blended.
        for (auto [was, now] : {std::pair{left, s.Pixel(90, 50)}, std::pair{right, s.Pixel(110, 50)}}) {
            EXPECT_NEAR(now.r, was.r, 2) << Show(was) << " then " << Show(now);
            EXPECT_NEAR(now.g, was.g, 2) << Show(was) << " then " << Show(now);
            EXPECT_NEAR(now.b, was.b, 2) << Show(was) << " then " << Show(now);
        }
    }
}

TEST(SpriteDrawing, CullingMaskAndEnabledDecideWhatACameraDraws) {
    // Layer, mask and the enabled flag must all allow the sprite; each row that is not drawn has
    // just one of them against it.
    struct Case {
        const char* layer;
        engine::LayerMask mask;
        bool enabled;
        bool drawn;
    } cases[] = {
        {"Default", engine::LayerMask::Everything(), true, true},
        {"Characters", engine::LayerMask::Of({"Default"}), true, false},
        {"Characters", engine::LayerMask::Of({"Default", "Characters"}), true, true},
        {"Default", engine::LayerMask::Nothing(), true, false},
        {"Default", engine::LayerMask::Everything(), false, false},
    };
    for (const Case& c : cases) {
        SpriteScene s;
        s.camera.cullingMask = c.mask;
        auto& r = s.Add(test::TwoToneSprite(40, 20, "#ff0000", "#ff0000"));
        // The layer belongs to the object, not to the renderer, and is looked up by name.
        r.Owner().layer = engine::World::NameToLayer(c.layer);
        r.SetEnabled(c.enabled);
        s.Frame();
        EXPECT_EQ(s.Pixel(100, 50), c.drawn ? kRed : kBlack) << c.layer << " enabled " << c.enabled;
    }
}

TEST(SpriteDrawing, CamerasDrawInDepthOrderAndClearOnlyTheirViewport) {
    SpriteScene s;
    s.Add(test::TwoToneSprite(40, 20, "#ff0000", "#ff0000"));
    // A later camera with a lower depth draws first; the main camera's clear then covers it.
    auto& under = test::AddCamera(s.world, "Under");
    // This camera is made after the main one, so creation order would leave its green on top; the
    // depth has to decide.
    under.depth = -1.0f;
    under.backgroundColor = {0.0f, 1.0f, 0.0f, 1.0f};
    // A camera over the right half that clears to blue and draws nothing (empty mask).
    auto& right = test::AddCamera(s.world, "Right");
    right.depth = 2.0f;
    // The viewport is in fractions of the target: columns 100 to 199 over the full height.
    right.viewport = {0.5f, 0.0f, 0.5f, 1.0f};
    right.backgroundColor = {0.0f, 0.0f, 1.0f, 1.0f};
    right.cullingMask = engine::LayerMask::Nothing();
    // One that clears nothing and draws the sprite again, offset: it keeps what lies below.
    auto& overlay = test::AddCamera(s.world, "Overlay");
    overlay.depth = 3.0f;
    overlay.clearFlags = engine::CameraClearFlags::Nothing;
    overlay.orthographicSize = 0.5f;
    // The camera stands 0.6 units to the right, so the sprite moves 60 pixels left, from 100 to
    // 40, and covers columns 20 to 59.
    overlay.GetTransform().localPosition = {0.6f, 0.0f, 0.0f};  // the sprite shows at pixel 40
    s.Frame();
    EXPECT_EQ(s.Pixel(10, 50), kBlack);  // main camera's clear, over the green one
    EXPECT_EQ(s.Pixel(90, 50), kRed);    // main camera's sprite
    // Red was drawn here by the main camera, so blue proves that the clear came later and reached
    // exactly to the viewport's edge, with column 90 still red.
    EXPECT_EQ(s.Pixel(110, 50), kBlue);  // the right camera cleared over the sprite's right half
    EXPECT_EQ(s.Pixel(40, 50), kRed);    // the overlay's sprite, drawn without clearing
    EXPECT_EQ(s.Pixel(150, 50), kBlue);
}

TEST(SpriteDrawing, BoundsFollowPivotScaleAndPosition) {
    SpriteScene s;
    auto sprite = test::TwoToneSprite(40, 20, "#ff0000", "#ff0000");
    sprite->pivot = {0.0f, 0.0f};
    auto& r = s.Add(sprite, {1.0f, 2.0f, 0.0f});
    r.GetTransform().localScale = {2.0f, 3.0f, 1.0f};
    engine::Bounds b = r.GetBounds();
    // The pivot is the bottom-left corner, so the lower bound is the position itself. The size is
    // 40 / 100 * 2 = 0.8 by 20 / 100 * 3 = 0.6 units.
    EXPECT_NEAR(b.Min().x, 1.0f, 1e-5f);
    EXPECT_NEAR(b.Min().y, 2.0f, 1e-5f);
    EXPECT_NEAR(b.Size().x, 0.8f, 1e-5f);
    EXPECT_NEAR(b.Size().y, 0.6f, 1e-5f);
    // Without a sprite there is nothing to measure, and the bounds shrink to size zero instead of
    // keeping the last picture's.
    r.sprite = nullptr;
    EXPECT_EQ(r.GetBounds().Size(), (engine::Vec3{}));
}

TEST(SpriteDrawing, ScreenshotHoldsTheFrameAndResizingKeepsDrawing) {
    SpriteScene s;
    s.Add(test::TwoToneSprite(40, 20, "#ff0000", "#0000ff"));
    auto file = std::filesystem::path(CC_BINARY_DIR) / "sprite_drawing_shot.png";
    // A picture left by an earlier run must not be loaded in place of this one.
    std::filesystem::remove(file);
    bool written = false;
    // The request only takes effect when the next frame is drawn, so `written` is checked after
    // Frame(). An empty error means success.
    s.render.RequestScreenshot(file.string(), [&](const std::string& error) { written = error.empty(); });
    s.Frame();
    ASSERT_TRUE(written);
    SDL_Surface* shot = IMG_Load(file.string().c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    EXPECT_EQ(shot->w, 200);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    // RGBA32 fixes the byte order to red, green, blue, alpha on every machine. The offset is row
    // 50 in bytes of pitch plus column 85 at 4 bytes, in the sprite's red half.
    auto* px = static_cast<uint8_t*>(rgba->pixels) + 50 * rgba->pitch + 85 * 4;
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[2], 0);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(shot);

    // A resolution request resizes the target; the sprite's texture is made again.
    engine::Screen::SetResolution(400, 200, false);
    // The new size holds at once, before any frame is drawn, both in the video output and in
    // Screen.
    EXPECT_EQ(s.video->Width(), 400);
    EXPECT_EQ(engine::Screen::Height(), 200);
    s.Frame();
    // The sprite now covers columns 160 to 239, red up to 199 and blue from 200.
    EXPECT_EQ(s.Pixel(170, 100), kRed);  // 200 px per unit now: 40 px sprite is 80 px wide
    EXPECT_EQ(s.Pixel(230, 100), kBlue);
}

TEST(SpriteDrawing, AScreenshotThatCannotBeWrittenIsReportedNotFatal) {
    SpriteScene s;
    std::string error;
    s.render.RequestScreenshot("/nonexistent-folder/shot.png", [&](const std::string& e) { error = e; });
    // The failure arrives through the callback during this frame, and the frame itself runs to its
    // end.
    s.Frame();
    EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos) << "the error names the file: " << error;
}

}  // namespace
