// Blended fills and copies written by our own loops put exactly the pixels SDL's software
// renderer puts there: every channel value under every alpha, rectangles off the whole-pixel
// grid, past the edges, cut by clips, on targets with an alpha channel and without; and they
// leave to SDL what they cannot draw the same way.
#include "engine/render/software_blend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/draw.h"
#include "engine/render/draw_list.h"

namespace {

using engine::Color;
using engine::PixelBox;
using engine::Rect;

// Two equal software targets of one format: one filled by SDL, one by our loop.
struct Pair {
    // Both sides are built alike, so a difference found later can only come from the drawing. Each
    // renderer draws straight into its own surface, which lets the tests read the pixels without
    // asking the renderer for them.
    Pair(int w, int h, Uint32 format) {
        for (auto& t : side) {
            t.surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
            t.renderer = SDL_CreateSoftwareRenderer(t.surface);
            SDL_SetRenderDrawBlendMode(t.renderer, SDL_BLENDMODE_BLEND);  // as the video output sets it
        }
    }
    // The renderer goes first because it draws into the surface and must not outlive it.
    ~Pair() {
        for (auto& t : side) {
            SDL_DestroyRenderer(t.renderer);
            SDL_FreeSurface(t.surface);
        }
    }
    // Every pixel different, every byte value on every channel.
    void Paint() {
        // Both sides get the same formula and so start equal. In row 0, column 5 becomes
        // 0x05050505; lower rows mix in a multiple of y, so that neighbouring rows and the
        // channels within a pixel differ.
        for (auto& t : side)
            for (int y = 0; y < t.surface->h; ++y)
                for (int x = 0; x < t.surface->w; ++x)
                    Pixel(t.surface, x, y) = Uint32(x * 0x01010101u) ^ Uint32(y * 0x9e3779b1u);
    }
    // The pitch is in bytes and may be more than the width needs, so the row offset is y * pitch,
    // divided by 4 to count pixels. This holds only for formats of four bytes a pixel.
    static Uint32& Pixel(SDL_Surface* s, int x, int y) { return static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x]; }
    // The first pixel where the two differ, or none.
    std::optional<std::string> Difference() const {
        SDL_Surface *a = side[0].surface, *b = side[1].surface;
        // Whole 32-bit values are compared, so the byte RGB888 leaves unused has to match SDL's as
        // well as the colours do.
        for (int y = 0; y < a->h; ++y)
            for (int x = 0; x < a->w; ++x)
                if (Pixel(a, x, y) != Pixel(b, x, y)) {
                    char text[96];
                    std::snprintf(text, sizeof text, "at %d,%d: SDL %08x, ours %08x", x, y, Pixel(a, x, y),
                                  Pixel(b, x, y));
                    return text;
                }
        return std::nullopt;
    }
    // The pair owns both pointers of each side and frees them in its destructor. Side 0 is SDL's
    // and side 1 is ours throughout.
    struct Target {
        SDL_Surface* surface = nullptr;
        SDL_Renderer* renderer = nullptr;
    } side[2];
};

// SDL's fill under `clip`, as the draw list issues it without a software target.
void SdlFill(SDL_Renderer* r, const Rect& rect, Color color, const PixelBox& clip) {
    SDL_Rect c{clip.x, clip.y, clip.w, clip.h};
    SDL_RenderSetClipRect(r, &c);
    engine::detail::FillRect(r, rect, color);
    // The clip is state of the renderer, so it is taken off again or it would cut whatever is
    // drawn next.
    SDL_RenderSetClipRect(r, nullptr);
    // SDL may hold drawing back in a queue; the flush puts it into the surface before the pixels
    // are compared.
    SDL_RenderFlush(r);
}

// The same loops must work with a real alpha channel and with a top byte that means nothing.
constexpr Uint32 kFormats[] = {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888};

TEST(BlendFill, EveryChannelValueUnderEveryAlphaBlendsAsSdlDoes) {
    for (Uint32 format : kFormats) {
        Pair pair(256, 64, format);  // row x holds byte x on every channel, rows vary it further
        // The ends 0 and 255 are left out because BlendFill refuses invisible and opaque colours,
        // which the last BlendFill test checks.
        for (int a = 1; a < 255; ++a) {
            pair.Paint();
            // Each channel runs through the bytes at its own pace, so that swapped channels show
            // up. Alpha 100 goes with red 188, green 25 (1305 % 256) and blue 155.
            Color color{float((a * 7) % 256) / 255.0f, float((a * 13 + 5) % 256) / 255.0f,
                        float((255 - a) % 256) / 255.0f, float(a) / 255.0f};
            const PixelBox all{0, 0, 256, 64};
            SdlFill(pair.side[0].renderer, {0, 0, 256, 64}, color, all);
            // A false answer means the fill was left to SDL, which makes comparing the pixels
            // pointless, so the test stops here.
            ASSERT_TRUE(
                engine::detail::BlendFill(pair.side[1].renderer, pair.side[1].surface, {0, 0, 256, 64}, color, all));
            auto diff = pair.Difference();
            // The message is built only when the assertion fails, so *diff is read only when it
            // holds a text.
            ASSERT_FALSE(diff) << SDL_GetPixelFormatName(format) << " alpha " << a << " " << *diff;
        }
    }
}

TEST(BlendFill, RectanglesAndClipsAreCutAsSdlCutsThem) {
    // The clip {0, 0, 61, 37} is the whole target. In "clip past the target" the clip starts at
    // 50,30, so only 11 x 7 pixels of it lie on the target and the loop must not write beyond
    // them.
    struct Case {
        const char* what;
        Rect rect;
        PixelBox clip;
    } cases[] = {
        {"whole pixels inside", {5, 7, 20, 11}, {0, 0, 61, 37}},
        {"fractional edges truncate", {3.7f, 2.2f, 10.9f, 5.99f}, {0, 0, 61, 37}},
        {"narrower than a pixel fills one", {8.5f, 9.5f, 0.4f, 0.2f}, {0, 0, 61, 37}},
        {"negative corner truncates toward zero", {-0.75f, -3.5f, 9.5f, 9.5f}, {0, 0, 61, 37}},
        {"past every edge", {-20, -20, 200, 200}, {0, 0, 61, 37}},
        {"one row, odd widths", {1, 36, 59, 1}, {0, 0, 61, 37}},
        {"cut by a clip", {0, 0, 61, 37}, {13, 4, 17, 9}},
        {"clip past the target", {0, 0, 61, 37}, {50, 30, 40, 40}},
        {"clip and rectangle apart", {0, 0, 10, 10}, {20, 20, 5, 5}},
        {"wholly off the target", {70, 40, 5, 5}, {0, 0, 61, 37}},
    };
    // None of these alphas is a whole byte: 0.545 is 138.975 and 0.5 is 127.5 of 255. Our loop has
    // to turn them into bytes as SDL's path does, or the blended pixels can drift apart.
    const Color colors[] = {{0, 0, 0, 0.545f}, {1, 1, 1, 0.5f}, {0.2f, 0.6f, 0.9f, 0.02f}, {1, 0, 0.5f, 0.99f}};
    for (Uint32 format : kFormats)
        for (const Case& c : cases)
            for (const Color& color : colors) {
                Pair pair(61, 37, format);  // odd sizes: rows end inside a block of pixels
                pair.Paint();
                SdlFill(pair.side[0].renderer, c.rect, color, c.clip);
                // True is expected even where nothing is visible, as with the clip apart or the
                // rectangle off the target. It means that the fill is dealt with, not that a pixel
                // changed.
                ASSERT_TRUE(
                    engine::detail::BlendFill(pair.side[1].renderer, pair.side[1].surface, c.rect, color, c.clip));
                auto diff = pair.Difference();
                EXPECT_FALSE(diff) << SDL_GetPixelFormatName(format) << " " << c.what << " alpha " << color.a << ": "
                                   << *diff;
            }
}

TEST(BlendFill, DrawingTheRendererQueuedBeforeStaysBeneath) {
    // A window's software renderer queues its drawing until it must draw (SDL batches there).
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    std::vector<Uint32> shown[2];
    const Color below{0.9f, 0.3f, 0.1f, 1.0f}, dim{0, 0, 0, 0.5f};
    const PixelBox all{0, 0, 40, 30};
    // The same scene is drawn twice in a fresh window; only the dimming fill differs, SDL's in
    // round 0 and ours in round 1.
    for (int s = 0; s < 2; ++s) {
        SDL_Window* window = SDL_CreateWindow("blend", 0, 0, 40, 30, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(r, nullptr) << SDL_GetError();
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        // These two opaque fills are deliberately not flushed. BlendFill writes to the surface at
        // once, so it must first make the renderer carry out its queue; otherwise they would land
        // later and cover the dimming.
        engine::detail::FillRect(r, {0, 0, 40, 30}, {0.2f, 0.4f, 0.6f, 1.0f});
        engine::detail::FillRect(r, {4, 4, 20, 20}, below);
        // The window's software renderer draws into the window surface, so that surface is the
        // target BlendFill is given.
        if (s == 0) SdlFill(r, {0, 0, 40, 30}, dim, all);
        else ASSERT_TRUE(engine::detail::BlendFill(r, SDL_GetWindowSurface(window), {0, 0, 40, 30}, dim, all));
        SDL_RenderFlush(r);
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        // The pixels are copied out now because the surface belongs to the window and goes with
        // it.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) shown[s].push_back(Pair::Pixel(surface, x, y));
        SDL_DestroyRenderer(r);
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EXPECT_EQ(shown[0], shown[1]);
}

// Each call differs in one point from a fill BlendFill accepts, so each refusal has a single
// cause. Only side 0 is needed, since nothing is compared.
TEST(BlendFill, LeavesToSdlWhatItCannotDrawTheSameWay) {
    Pair pair(16, 16, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = pair.side[0].renderer;
    SDL_Surface* s = pair.side[0].surface;
    const PixelBox all{0, 0, 16, 16};
    const Rect rect{0, 0, 16, 16};
    EXPECT_FALSE(engine::detail::BlendFill(r, s, rect, {0, 0, 0, 1.0f}, all)) << "opaque: SDL's plain fill";
    EXPECT_FALSE(engine::detail::BlendFill(r, s, rect, {0, 0, 0, 0.0f}, all)) << "invisible";
    EXPECT_FALSE(engine::detail::BlendFill(r, nullptr, rect, {0, 0, 0, 0.5f}, all)) << "no software target";
    // Under a scale of 2 SDL would spread the 16 x 16 rectangle over 32 x 32 pixels, which a loop
    // writing it one to one would not match. The scale is put back afterwards.
    SDL_RenderSetScale(r, 2.0f, 2.0f);
    EXPECT_FALSE(engine::detail::BlendFill(r, s, rect, {0, 0, 0, 0.5f}, all)) << "a scaled renderer";
    SDL_RenderSetScale(r, 1.0f, 1.0f);

    // ABGR8888 has red and blue in each other's place, and RGB565 has two bytes a pixel, so
    // neither can be written by a loop laid out for ARGB.
    for (Uint32 format : {SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGB565}) {
        SDL_Surface* other = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, format);
        SDL_Renderer* on = SDL_CreateSoftwareRenderer(other);
        EXPECT_FALSE(engine::detail::BlendFill(on, other, rect, {0, 0, 0, 0.5f}, all))
            << SDL_GetPixelFormatName(format);
        SDL_DestroyRenderer(on);
        SDL_FreeSurface(other);
    }
}

// A streaming ARGB texture on `renderer` holding `pixels` (w x h).
SDL_Texture* Streaming(SDL_Renderer* renderer, int w, int h, const std::vector<Uint32>& pixels) {
    // Streaming access is essential here: it is the kind of texture whose pixels BlendCopy can
    // read in place.
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    // The rows of the vector follow each other without gaps, so the pitch is w pixels of 4 bytes.
    SDL_UpdateTexture(t, nullptr, pixels.data(), w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

// A w x h picture with every alpha, 0 and 255 among them, over changing colours.
std::vector<Uint32> Picture(int w, int h) {
    std::vector<Uint32> p(size_t(w) * size_t(h));
    for (size_t i = 0; i < p.size(); ++i) {
        // Clear and opaque pixels come side by side in every seven, and the rest vary: pixel 7
        // gets 0, pixel 8 gets 255 and pixel 9 gets 77 (333 % 256). Runs of one alpha therefore
        // never fill a block of pixels.
        Uint32 a = i % 7 == 0 ? 0 : i % 7 == 1 ? 255 : Uint32(i * 37 % 256);
        p[i] = a << 24 | (Uint32(i * 2654435761u) & 0xffffff);
    }
    return p;
}

// Copies `copy` (its texture made on each side from `pixels`) with SDL on side 0 and with
// BlendCopy on side 1; whether BlendCopy drew.
bool CopyBoth(Pair& pair, int w, int h, const std::vector<Uint32>& pixels, engine::detail::ImageCopy copy,
              const PixelBox& clip) {
    bool drew = false;
    // A texture belongs to the renderer that made it, so each side gets its own. The copy was
    // passed by value, and the caller's texture pointer stays as it was.
    for (int s = 0; s < 2; ++s) {
        SDL_Renderer* r = pair.side[s].renderer;
        copy.texture = Streaming(r, w, h, pixels);
        if (s == 0) {
            SDL_Rect c{clip.x, clip.y, clip.w, clip.h};
            SDL_RenderSetClipRect(r, &c);
            engine::detail::IssueCopy(r, copy);
            SDL_RenderSetClipRect(r, nullptr);
            SDL_RenderFlush(r);
        } else {
            // Clip and target are handed over directly, and no flush follows: the pixels must be
            // in the surface when BlendCopy returns true.
            drew = engine::detail::BlendCopy(r, pair.side[1].surface, copy, clip);
        }
        SDL_DestroyTexture(copy.texture);
    }
    return drew;
}

// The size given should be the source's own, so that the copy is one to one. All other fields keep
// their defaults, and the tests change them from there.
engine::detail::ImageCopy Placed(float x, float y, int w, int h) {
    engine::detail::ImageCopy c;
    c.dstX = x, c.dstY = y, c.dstW = float(w), c.dstH = float(h);
    return c;
}

// Whether this SDL blends as BlendCopy was checked against; elsewhere it must refuse every copy.
bool CopiesHere() {
    // One plain copy decides. Only the answer counts here; whether the pixels are right is left to
    // the tests that call this.
    Pair pair(4, 4, SDL_PIXELFORMAT_ARGB8888);
    return CopyBoth(pair, 4, 4, Picture(4, 4), Placed(0, 0, 4, 4), {0, 0, 4, 4});
}

TEST(BlendCopy, EveryChannelValueUnderEveryAlphaBlendsAsSdlDoes) {
    if (!CopiesHere()) GTEST_SKIP() << "this SDL keeps its own blending";
    // Column x has alpha x; row y has channel values y (and more, mixed) in source and target.
    std::vector<Uint32> pixels(256 * 256);
    // Column 128 of row 10 is 0x800af546: alpha 128, red 10, green 245 and blue 70. Every alpha
    // thus meets every value of red and of green.
    for (Uint32 y = 0; y < 256; ++y)
        for (Uint32 x = 0; x < 256; ++x) pixels[y * 256 + x] = x << 24 | y << 16 | (255 - y) << 8 | (y * 7 & 255);
    for (Uint32 format : kFormats) {
        Pair pair(256, 256, format);
        pair.Paint();
        ASSERT_TRUE(CopyBoth(pair, 256, 256, pixels, Placed(0, 0, 256, 256), {0, 0, 256, 256}));
        auto diff = pair.Difference();
        EXPECT_FALSE(diff) << SDL_GetPixelFormatName(format) << " " << *diff;
    }
}

TEST(BlendCopy, PlacesPartsAndClipsAreCutAsSdlCutsThem) {
    if (!CopiesHere()) GTEST_SKIP() << "this SDL keeps its own blending";
    // A copy cut at the left or top must also start later in the source. For "a part past the
    // edge" the target shows columns 0 to 18 and rows 33 to 36, read from picture columns 3 to 21
    // and rows 1 to 4.
    struct Case {
        const char* what;
        float x, y;
        PixelBox part;  // w 0: the whole 23 x 17 picture
        PixelBox clip;
    } cases[] = {
        {"inside", 5, 6, {}, {0, 0, 61, 37}},
        {"past the right and bottom", 50, 30, {}, {0, 0, 61, 37}},
        {"past the left and top", -7, -5, {}, {0, 0, 61, 37}},
        {"a part of the picture", 3, 4, {4, 3, 13, 9}, {0, 0, 61, 37}},
        {"a part past the edge", -2, 33, {1, 1, 21, 15}, {0, 0, 61, 37}},
        {"cut by a clip", 10, 10, {}, {14, 12, 9, 3}},
        {"clip apart", 10, 10, {}, {40, 0, 5, 5}},
        {"off the target", 70, 10, {}, {0, 0, 61, 37}},
    };
    for (Uint32 format : kFormats)
        for (const Case& c : cases) {
            Pair pair(61, 37, format);
            pair.Paint();
            // The destination takes the part's size, or the whole picture's, because any other
            // size would be scaling, which BlendCopy refuses.
            engine::detail::ImageCopy copy = Placed(c.x, c.y, c.part.w ? c.part.w : 23, c.part.w ? c.part.h : 17);
            if (c.part.w)
                copy.whole = false, copy.srcX = c.part.x, copy.srcY = c.part.y, copy.srcW = c.part.w,
                copy.srcH = c.part.h;
            // As with fills, true is expected even when the clip or the target's edge leaves
            // nothing to draw.
            EXPECT_TRUE(CopyBoth(pair, 23, 17, Picture(23, 17), copy, c.clip)) << c.what;
            auto diff = pair.Difference();
            EXPECT_FALSE(diff) << SDL_GetPixelFormatName(format) << " " << c.what << ": " << *diff;
        }
}

TEST(BlendCopy, LeavesToSdlWhatItCannotDrawTheSameWay) {
    struct Case {
        const char* what;
        // Each change starts from a copy BlendCopy would take and spoils one thing. The geometry
        // changes also clear `exact` by hand, since the fields are set directly here. The last one
        // asks for columns 10 to 25 of a picture 16 wide.
        std::function<void(engine::detail::ImageCopy&)> change;
    } cases[] = {
        {"tinted", [](engine::detail::ImageCopy& c) { c.g = 200; }},
        {"faded", [](engine::detail::ImageCopy& c) { c.a = 100; }},
        {"not blended", [](engine::detail::ImageCopy& c) { c.blend = false; }},
        {"scaled", [](engine::detail::ImageCopy& c) { c.dstW = 30, c.exact = false; }},
        {"mirrored", [](engine::detail::ImageCopy& c) { c.flip = SDL_FLIP_HORIZONTAL, c.exact = false; }},
        {"turned", [](engine::detail::ImageCopy& c) { c.angle = 10, c.exact = false; }},
        {"a part past the picture",
         [](engine::detail::ImageCopy& c) { c.whole = false, c.srcX = 10, c.srcY = 0, c.srcW = 16, c.srcH = 16; }},
    };
    // No skip is needed: where this SDL is not one BlendCopy handles, it refuses every copy and
    // the expectations still hold.
    for (const Case& c : cases) {
        Pair pair(32, 32, SDL_PIXELFORMAT_ARGB8888);
        engine::detail::ImageCopy copy = Placed(2, 2, 16, 16);
        c.change(copy);
        EXPECT_FALSE(CopyBoth(pair, 16, 16, Picture(16, 16), copy, {0, 0, 32, 32})) << c.what;
    }
    // A static texture's pixels cannot be read in place.
    Pair pair(32, 32, SDL_PIXELFORMAT_ARGB8888);
    auto pixels = Picture(16, 16);
    engine::detail::ImageCopy copy = Placed(2, 2, 16, 16);
    copy.texture = SDL_CreateTexture(pair.side[1].renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 16, 16);
    SDL_UpdateTexture(copy.texture, nullptr, pixels.data(), 64);
    // BlendCopy is called directly because CopyBoth would replace the static texture with a
    // streaming one.
    EXPECT_FALSE(engine::detail::BlendCopy(pair.side[1].renderer, pair.side[1].surface, copy, {0, 0, 32, 32}));
    SDL_DestroyTexture(copy.texture);
}

}  // namespace
