// Retained drawing: a frame draws again only what changed since the last one, and what it shows
// is, pixel for pixel, what drawing the whole frame shows — after every kind of change to the
// world or the canvases.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/screen.h"
#include "engine/render/headless_scene.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace {

using engine::Color;

// A soft disc: alpha from 0 to 1 across its edge, so blending order and double blending show.
std::shared_ptr<engine::Sprite> SoftDisc(const std::string& colour) {
    return test::SvgSprite(
        "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40'><defs><radialGradient id='g'>"
        "<stop offset='0.4' stop-color='" +
        colour + "' stop-opacity='1'/><stop offset='1' stop-color='" + colour +
        "' stop-opacity='0'/></radialGradient></defs><circle cx='20' cy='20' r='20' fill='url(#g)'/></svg>");
}

// 240×160: a camera with an opaque backdrop sprite and two soft discs; a canvas with a
// translucent band over the world, an image, a label, a slider and a faded group; a second
// canvas over the first.
struct RetainedScene : test::HeadlessScene {
    RetainedScene() : HeadlessScene(240, 160) {
        camera.orthographicSize = 0.8f;  // 100 pixels per unit
        camera.backgroundColor = {0.2f, 0.1f, 0.3f, 1.0f};
        backdrop = &AddSprite(test::TwoToneSprite(200, 120, "#88aa55", "#5588aa"), {0, 0, 0}, -10);
        discA = &AddSprite(SoftDisc("#ff4400"), {-0.5f, 0.2f, 0}, 0);
        discB = &AddSprite(SoftDisc("#2266ff"), {-0.3f, 0.1f, 0}, 1);
        // Turned, so it is copied through the renderer's rotation, which a narrower clip may change.
        discB->GetTransform().localRotation = engine::Quat::FromEulerZ(30);
        discB->GetTransform().localScale = {1.6f, 1.2f, 1};
        engine::Canvas& hud = test::AddCanvas(world, "HUD", 0);
        band = &test::AddColorBox(hud.Owner(), "Band", 0, 0, 240, 40, {1, 1, 1, 0.5f});
        icon = &test::AddBox(hud.Owner(), "Icon", 10, 50, 30, 30).AddComponent<engine::Image>();
        icon->sprite = SoftDisc("#ffee00");
        label = &test::AddBox(hud.Owner(), "Label", 60, 4, 170, 32).AddComponent<engine::Text>();
        label->text = "85s 你好";
        label->fontSize = 24;
        label->color = {0.3f, 0.2f, 0.3f, 1};
        bar = &test::AddBox(hud.Owner(), "Bar", 10, 130, 120, 16).AddComponent<engine::Slider>();
        bar->value = 0.6f;
        bar->fillColor = {0.2f, 0.8f, 0.3f, 1};
        bar->color = {0.1f, 0.1f, 0.1f, 0.8f};
        auto& panel = test::AddBox(hud.Owner(), "Panel", 140, 60, 90, 90);
        group = &panel.AddComponent<engine::CanvasGroup>();
        group->alpha = 0.7f;
        tile = &test::AddColorBox(panel, "Tile", 10, 10, 40, 40, {0.9f, 0.3f, 0.3f, 1});
        test::AddColorBox(panel, "Under", 30, 30, 40, 40, {0.3f, 0.3f, 0.9f, 0.6f});
        engine::Canvas& top = test::AddCanvas(world, "Top", 5);
        cover = &test::AddColorBox(top.Owner(), "Cover", 100, 100, 60, 30, {0, 0, 0, 0.4f});
    }
    engine::SpriteRenderer& AddSprite(const std::shared_ptr<engine::Sprite>& sprite, engine::Vec3 at, int order) {
        auto& r = world.CreateObject("Sprite").AddComponent<engine::SpriteRenderer>();
        r.sprite = sprite;
        r.sortingOrder = order;
        r.GetTransform().localPosition = at;
        return r;
    }
    std::vector<engine::Rgba8> Pixels() const {
        std::vector<engine::Rgba8> all;
        for (int y = 0; y < video->Height(); ++y)
            for (int x = 0; x < video->Width(); ++x) all.push_back(Pixel(x, y));
        return all;
    }
    engine::RetainedFrame& Retained() { return render.Retained(); }

    engine::Camera& camera = test::AddCamera(world);
    engine::SpriteRenderer *backdrop, *discA, *discB;
    engine::Image *band, *icon, *tile, *cover;
    engine::Text* label;
    engine::Slider* bar;
    engine::CanvasGroup* group;
};

// The number of pixels that differ, and the first one.
std::string Differences(const std::vector<engine::Rgba8>& a, const std::vector<engine::Rgba8>& b, int width) {
    if (a.size() != b.size()) return "sizes differ";
    size_t n = 0, first = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i]) && n++ == 0) first = i;
    if (n == 0) return "";
    return std::to_string(n) + " pixels, the first at (" + std::to_string(first % size_t(width)) + "," +
           std::to_string(first / size_t(width)) + ")";
}

// What the retained frame shows against the same frame drawn whole: "" when equal.
std::string AgainstWholeRedraw(RetainedScene& s) {
    auto retained = s.Pixels();
    s.Retained().SetEnabled(false);
    s.Frame();
    return Differences(retained, s.Pixels(), s.video->Width());
}

struct Change {
    const char* name;
    std::function<void(RetainedScene&)> apply;
};

const std::vector<Change>& Changes() {
    static const std::vector<Change> changes = {
        {"a text's string", [](RetainedScene& s) { s.label->text = "84s 你好"; }},
        {"a text's colour",
         [](RetainedScene& s) {
             s.label->color = {0.9f, 0.1f, 0.1f, 1};
         }},
        {"a text's size", [](RetainedScene& s) { s.label->fontSize = 20; }},
        {"an image's sprite", [](RetainedScene& s) { s.icon->sprite = SoftDisc("#00ffee"); }},
        {"an image's colour",
         [](RetainedScene& s) {
             s.icon->color = {0.5f, 1, 1, 1};
         }},
        {"an image's alpha",
         [](RetainedScene& s) {
             s.icon->color = {1, 1, 1, 0.3f};
         }},
        {"a plain fill's colour",
         [](RetainedScene& s) {
             s.band->color = {1, 0.8f, 0.8f, 0.5f};
         }},
        {"a fill made opaque",
         [](RetainedScene& s) {
             s.band->color = {1, 1, 1, 1};
         }},
        {"a slider's value", [](RetainedScene& s) { s.bar->value = 0.35f; }},
        {"an object hidden", [](RetainedScene& s) { s.tile->Owner().SetActive(false); }},
        {"a graphic disabled", [](RetainedScene& s) { s.icon->SetEnabled(false); }},
        {"a canvas group's alpha", [](RetainedScene& s) { s.group->alpha = 0.2f; }},
        {"a canvas group hidden", [](RetainedScene& s) { s.group->alpha = 0.0f; }},
        {"a layout move",
         [](RetainedScene& s) { s.tile->Owner().GetComponent<engine::RectTransform>()->anchoredPosition.x += 7; }},
        {"a scale",
         [](RetainedScene& s) {
             s.icon->GetTransform().localScale = {1.5f, 1.5f, 1};
         }},
        {"a sibling order", [](RetainedScene& s) { s.tile->GetTransform().SetAsLastSibling(); }},
        {"a canvas order",
         [](RetainedScene& s) {
             s.cover->Owner().GetTransform().Parent()->Owner().GetComponent<engine::Canvas>()->sortingOrder = -1;
         }},
        {"an object destroyed", [](RetainedScene& s) { s.world.Destroy(s.cover->Owner()); }},
        {"an object added",
         [](RetainedScene& s) {
             test::AddColorBox(s.band->Owner(), "New", 20, 10, 30, 20, {0.1f, 0.9f, 0.1f, 0.7f});
         }},
        {"a sprite moved", [](RetainedScene& s) { s.discA->GetTransform().localPosition.x += 0.13f; }},
        {"a sprite mirrored", [](RetainedScene& s) { s.discB->flipX = true; }},
        {"a sprite turned",
         [](RetainedScene& s) { s.backdrop->GetTransform().localRotation = engine::Quat::FromEulerZ(10); }},
        {"a sprite scaled",
         [](RetainedScene& s) {
             s.discA->GetTransform().localScale = {1.7f, 1.3f, 1};
         }},
        {"a sorting order", [](RetainedScene& s) { s.discA->sortingOrder = 2; }},
        {"a sprite tinted",
         [](RetainedScene& s) {
             s.discB->color = {1, 1, 1, 0.5f};
         }},
        {"the camera moved", [](RetainedScene& s) { s.camera.GetTransform().localPosition.x += 0.05f; }},
        {"the camera's colour",
         [](RetainedScene& s) {
             s.camera.backgroundColor = {0.6f, 0.2f, 0.1f, 1};
         }},
        {"the screen's size", [](RetainedScene&) { engine::Screen::SetResolution(200, 180, false); }},
    };
    return changes;
}

TEST(RetainedDrawing, EachKindOfChangeShowsWhatAFullRedrawShows) {
    for (const Change& change : Changes()) {
        SCOPED_TRACE(change.name);
        RetainedScene s;
        s.Frame();
        s.Frame();
        auto before = s.Pixels();
        change.apply(s);
        // Two frames: a scaled form first drawn on the fly is copied ready-made from the next.
        s.Frame();
        s.Frame();
        auto retained = s.Pixels();
        EXPECT_NE(Differences(before, retained, s.video->Width()), "") << "the change shows";
        s.Retained().SetEnabled(false);
        s.Frame();
        EXPECT_EQ(Differences(retained, s.Pixels(), s.video->Width()), "");
    }
}

TEST(RetainedDrawing, AChangeOverAPictureScaledOnTheFlyShowsWhatAFullRedrawShows) {
    RetainedScene s;
    // Blown up past the largest ready-made form, so the renderer scales it on every copy.
    s.backdrop->GetTransform().localScale = {14.3f, 13.7f, 1};
    s.backdrop->GetTransform().localPosition = {0.37f, -0.21f, 0};
    s.Frame();
    s.Frame();
    s.tile->color = {0.2f, 0.9f, 0.2f, 1};
    s.Frame();
    EXPECT_EQ(AgainstWholeRedraw(s), "");
}

TEST(RetainedDrawing, AnUnchangedFrameDrawsNothingAndAChangeOnlyItsPart) {
    RetainedScene s;
    s.Frame();
    EXPECT_EQ(s.Retained().RedrawnPixels(), 240 * 160) << "the first frame is drawn whole";
    s.Frame();  // the scaled pictures' ready-made forms replace the scaling on the fly
    s.Frame();
    EXPECT_EQ(s.Retained().RedrawnPixels(), 0);
    s.tile->color = {0.2f, 0.9f, 0.2f, 1};
    s.Frame();
    EXPECT_GT(s.Retained().RedrawnPixels(), 0);
    EXPECT_LE(s.Retained().RedrawnPixels(), 90 * 90) << "no more than the tile's panel";
    s.Retained().Invalidate();
    s.Frame();
    EXPECT_EQ(s.Retained().RedrawnPixels(), 240 * 160);
    s.Frame();
    s.video->DropTextures();  // the textures the kept frame was drawn with are gone
    s.Frame();
    EXPECT_EQ(s.Retained().RedrawnPixels(), 240 * 160);
}

TEST(RetainedDrawing, WhatAnOpaquePictureHidesIsNotDrawnAgainWhenItChanges) {
    // A small sprite under the backdrop (which is opaque and copied 1:1, from 20,20 to 220,140).
    struct Case {
        const char* name;
        std::function<void(RetainedScene&, engine::SpriteRenderer&)> apply;
        bool shows;  // whether any pixel may be drawn again
    } cases[] = {
        {"added beneath", [](RetainedScene&, engine::SpriteRenderer&) {}, false},
        {"destroyed beneath", [](RetainedScene& s, engine::SpriteRenderer& under) { s.world.Destroy(under.Owner()); },
         false},
        {"moved beneath",
         [](RetainedScene&, engine::SpriteRenderer& under) { under.GetTransform().localPosition.x += 0.2f; }, false},
        {"moved out from beneath",
         [](RetainedScene&, engine::SpriteRenderer& under) { under.GetTransform().localPosition.x = -1.1f; }, true},
        {"destroyed as the cover moves",
         [](RetainedScene& s, engine::SpriteRenderer& under) {
             s.world.Destroy(under.Owner());
             s.backdrop->GetTransform().localPosition.x += 0.3f;
         },
         true},
        {"destroyed as the cover is hidden",
         [](RetainedScene& s, engine::SpriteRenderer& under) {
             s.world.Destroy(under.Owner());
             s.backdrop->Owner().SetActive(false);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RetainedScene s;
        const bool added = std::string(c.name) == "added beneath";
        engine::SpriteRenderer* under = added ? nullptr : &s.AddSprite(SoftDisc("#00ff00"), {0.1f, -0.1f, 0}, -20);
        s.Frame();
        s.Frame();
        if (added) under = &s.AddSprite(SoftDisc("#00ff00"), {0.1f, -0.1f, 0}, -20);
        c.apply(s, *under);
        s.Frame();
        long long redrawn = s.Retained().RedrawnPixels();
        s.Frame();
        redrawn += s.Retained().RedrawnPixels();
        if (c.shows) EXPECT_GT(redrawn, 0);
        else EXPECT_EQ(redrawn, 0) << "nothing it hides shows";
        EXPECT_EQ(AgainstWholeRedraw(s), "");
    }
}

TEST(RetainedDrawing, ManySmallChangesApartRedrawTheirRowsNotTheBoxAroundThem) {
    RetainedScene s;
    // Two rows of 12 dots, at the top and the bottom of the screen, like two lines of glyphs.
    engine::Canvas& dots = test::AddCanvas(s.world, "Dots", 9);
    std::vector<engine::Image*> row;
    for (int i = 0; i < 24; ++i)
        row.push_back(
            &test::AddColorBox(dots.Owner(), "Dot", 4 + (i % 12) * 19, i < 12 ? 2 : 150, 8, 8, {0.1f, 0.2f, 0.3f, 1}));
    s.Frame();
    s.Frame();
    for (engine::Image* dot : row) dot->color = {0.9f, 0.8f, 0.1f, 1};
    s.Frame();
    EXPECT_GT(s.Retained().RedrawnPixels(), 24 * 8 * 8);
    EXPECT_LE(s.Retained().RedrawnPixels(), 2 * 240 * 8) << "no more than the two rows";
    EXPECT_EQ(AgainstWholeRedraw(s), "");
}

TEST(RetainedDrawing, DrawingOverTheOutputPutsTheWholeFrameBack) {
    RetainedScene s;
    s.Frame();
    s.Frame();
    auto clean = s.Pixels();
    // An overlay pass draws over everything this frame only.
    bool draw = true;
    s.render.AddOverlayPass([&](engine::VideoOutput& output) {
        if (!std::exchange(draw, false)) return;
        SDL_SetRenderDrawColor(output.Renderer(), 255, 0, 255, 255);
        SDL_RenderFillRect(output.Renderer(), nullptr);
    });
    s.Frame();
    s.Frame();
    EXPECT_EQ(Differences(clean, s.Pixels(), s.video->Width()), "");
}

// The rows of `pixels` from `from` to `to`, `width` pixels a row.
std::vector<engine::Rgba8> Rows(const std::vector<engine::Rgba8>& pixels, int width, int from, int to) {
    return {pixels.begin() + std::ptrdiff_t(from) * width, pixels.begin() + std::ptrdiff_t(to) * width};
}

// Frames until the reveal is over (at most 100), the pixels of each.
std::vector<std::vector<engine::Rgba8>> RevealFrames(RetainedScene& s) {
    std::vector<std::vector<engine::Rgba8>> frames;
    do {
        s.Frame();
        frames.push_back(s.Pixels());
    } while (s.Retained().Revealing() && frames.size() < 100);
    return frames;
}

TEST(RetainedDrawing, ARevealShowsTheNewScreenFromTheTopDownAndEndsAsAWholeRedraw) {
    RetainedScene s;
    // Every copy 1:1, so that no band draws past its rows, and none in a form of its own (a
    // tinted glyph's form, made from its second frame, has other pixels than its first).
    s.discB->GetTransform().localRotation = engine::Quat{};
    s.discB->GetTransform().localScale = {1, 1, 1};
    s.label->color = {1, 1, 1, 1};
    s.Frame();
    s.Frame();
    const auto old = s.Pixels();
    // Every pixel changes: a new backdrop colour and place, a new text.
    s.camera.backgroundColor = {0.6f, 0.2f, 0.1f, 1};
    s.backdrop->GetTransform().localPosition.x += 0.13f;
    s.label->text = "12s 再见";
    s.Retained().Reveal();
    const auto frames = RevealFrames(s);
    const int bands = engine::RetainedFrame::kRevealBands, w = s.video->Width(), h = s.video->Height();
    ASSERT_EQ(frames.size(), size_t(1 + bands)) << "a frame that shows nothing of it, then a band a frame";
    EXPECT_EQ(AgainstWholeRedraw(s), "");
    const auto& now = frames.back();
    for (size_t k = 0; k < frames.size(); ++k) {
        SCOPED_TRACE("frame " + std::to_string(k));
        const int shown = h * int(k) / bands;
        EXPECT_EQ(Differences(Rows(frames[k], w, 0, shown), Rows(now, w, 0, shown), w), "") << "the new screen above";
        EXPECT_EQ(Differences(Rows(frames[k], w, shown, h), Rows(old, w, shown, h), w), "") << "the old one below";
    }
}

TEST(RetainedDrawing, ACopyDrawnOnTheFlyIsCutAtTheRevealsEdgeAndDrawnWholeOnceAllOfItShows) {
    const Change cases[] = {
        // Turned, it reaches over several bands' edges.
        {"a turned disc", [](RetainedScene& s) { s.discB->GetTransform().localPosition.y -= 0.17f; }},
        // Blown up past the largest ready-made form, it is scaled on every copy, over all the
        // screen: only the last band shows all of it.
        {"a backdrop scaled over the screen",
         [](RetainedScene& s) {
             s.backdrop->GetTransform().localScale = {14.3f, 13.7f, 1};
             s.backdrop->GetTransform().localPosition = {0.37f, -0.21f, 0};
         }},
    };
    for (const Change& c : cases) {
        SCOPED_TRACE(c.name);
        RetainedScene s;
        s.Frame();
        s.Frame();
        const auto old = s.Pixels();
        s.camera.backgroundColor = {0.6f, 0.2f, 0.1f, 1};
        c.apply(s);
        s.Retained().Reveal();
        const auto frames = RevealFrames(s);
        const int bands = engine::RetainedFrame::kRevealBands, w = s.video->Width(), h = s.video->Height();
        ASSERT_EQ(frames.size(), size_t(1 + bands));
        for (size_t k = 0; k < frames.size(); ++k) {
            SCOPED_TRACE("frame " + std::to_string(k));
            const int shown = h * int(k) / bands;
            EXPECT_EQ(Differences(Rows(frames[k], w, shown, h), Rows(old, w, shown, h), w), "")
                << "nothing drawn below the edge";
        }
        EXPECT_EQ(AgainstWholeRedraw(s), "");
    }
}

TEST(RetainedDrawing, APictureBelowTheRevealedRowsGetsItsTextureWhenItsBandComes) {
    RetainedScene s;
    s.Frame();
    s.Frame();
    const size_t held = s.video->Textures().Size();
    engine::Canvas& low = test::AddCanvas(s.world, "Low", 7);
    test::AddBox(low.Owner(), "Mark", 180, 146, 40, 12).AddComponent<engine::Image>().sprite = SoftDisc("#ff00ff");
    s.Retained().Reveal();
    s.Frame();
    s.Frame();
    EXPECT_EQ(s.video->Textures().Size(), held) << "not made while its rows show the last screen";
    while (s.Retained().Revealing()) s.Frame();
    EXPECT_EQ(s.video->Textures().Size(), held + 1);
    EXPECT_EQ(AgainstWholeRedraw(s), "");
}

TEST(RetainedDrawing, ARevealGivesWayToAWholeFrameWhenTheOutputCannotKeepItsPart) {
    const Change cases[] = {
        {"retention off", [](RetainedScene& s) { s.Retained().SetEnabled(false); }},
        {"the kept picture invalidated", [](RetainedScene& s) { s.Retained().Invalidate(); }},
        {"the screen's size", [](RetainedScene&) { engine::Screen::SetResolution(200, 180, false); }},
        {"drawn over", [](RetainedScene& s) { s.video->NoteDrawnOver(); }},
    };
    for (const Change& c : cases) {
        SCOPED_TRACE(c.name);
        RetainedScene s;
        s.Frame();
        s.Frame();
        s.camera.backgroundColor = {0.6f, 0.2f, 0.1f, 1};
        s.Retained().Reveal();
        s.Frame();
        s.Frame();
        ASSERT_TRUE(s.Retained().Revealing());
        c.apply(s);
        s.Frame();
        EXPECT_FALSE(s.Retained().Revealing());
        EXPECT_EQ(s.Retained().RedrawnPixels(), (long long)s.video->Width() * s.video->Height());
        s.Frame();  // a scaled form first drawn on the fly (a new size) is copied ready-made from the next
        EXPECT_EQ(AgainstWholeRedraw(s), "");
    }
}

}  // namespace
