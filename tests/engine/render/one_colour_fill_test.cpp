// A picture whose pixels are all one colour (the screens' dimming overlay) is drawn as a fill
// once its texture has shown what it holds: the same pixels as its texture copied over the
// rectangle, and no ready-made form of the rectangle's size.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/render/draw_list.h"
#include "engine/render/texture_cache.h"
#include "tests/support/qoi_bytes.h"
#include "tests/support/surface_picture.h"

namespace {

// A w x h picture of one ARGB colour; `odd`, when set, is the colour of its last pixel only.
struct Flat : test::SurfacePicture {
    Flat(int w, int h, Uint32 argb, std::optional<Uint32> odd = std::nullopt) : SurfacePicture(w, h) {
        SDL_FillRect(surface, nullptr, argb);
        if (odd) At(w - 1, h - 1) = *odd;
    }
};

constexpr int kSide = 48;

// An output whose every pixel differs, so that any change in how a colour blends shows.
struct Output {
    Output() {
        renderer = SDL_CreateSoftwareRenderer(target);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);  // as the video output sets it
    }
    ~Output() {
        cache.Reset(nullptr);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
    void Paint() {
        auto* p = static_cast<Uint32*>(target->pixels);
        for (int i = 0; i < kSide * kSide; ++i) p[i] = 0xff000000u | Uint32(i * 2654435761u >> 8 & 0xffffff);
    }
    // Draws `image` once as a frame of its own; how many copies of a texture it took (none for a fill).
    int Frame(const engine::ImageSource& image, const engine::ImageDraw& draw, std::optional<engine::PixelBox> clip) {
        Paint();
        list.Reset(renderer, cache, kSide, kSide);
        list.SetClip(clip);
        list.Image(image, draw);
        for (const auto& c : list.Commands()) engine::DrawList::Issue(renderer, c, {0, 0, kSide, kSide});
        SDL_RenderPresent(renderer);
        cache.EndFrame();
        return int(std::count_if(list.Commands().begin(), list.Commands().end(),
                                 [](const engine::DrawList::Command& c) { return c.picture != nullptr; }));
    }
    std::vector<Uint32> Shown() const {
        auto* p = static_cast<const Uint32*>(target->pixels);
        return std::vector<Uint32>(p, p + kSide * kSide);
    }

    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = nullptr;
    engine::TextureCache cache{nullptr};
    engine::DrawList list;
};

// The output as Output::Paint leaves it.
std::vector<Uint32> Painted() {
    Output out;
    out.Paint();
    return out.Shown();
}

// What blending `argb` modulated by `look` over `rect` (whole pixels) within `clip` puts on `before`:
// each channel times its modulation / 255, then colour x alpha + what was there x (1 - alpha),
// in 8-bit steps rounded down, as the renderer blends.
std::vector<Uint32> Blended(std::vector<Uint32> before, Uint32 argb, const engine::Color& look, int alpha,
                            const engine::Rect& rect, std::optional<engine::PixelBox> clip) {
    engine::PixelBox box = clip.value_or(engine::PixelBox{0, 0, kSide, kSide});
    auto mod = [](Uint32 c, float by) { return c * engine::detail::ToByte(by) / 255; };
    Uint32 r = mod(argb >> 16 & 0xff, look.r), g = mod(argb >> 8 & 0xff, look.g), b = mod(argb & 0xff, look.b);
    auto a = Uint32(alpha);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            if (x < rect.x || x >= rect.x + rect.width || y < rect.y || y >= rect.y + rect.height || x < box.x ||
                x >= box.x + box.w || y < box.y || y >= box.y + box.h || a == 0)
                continue;
            Uint32& d = before[size_t(y * kSide + x)];
            auto over = [&](Uint32 c, int shift) {
                return (c * a / 255 + (d >> shift & 0xff) * (255 - a) / 255) << shift;
            };
            d = 0xff000000u | over(r, 16) | over(g, 8) | over(b, 0);
        }
    return before;
}

TEST(OneColourFill, DrawsThePixelsThePicturesTextureDrawsOverItsRectangle) {
    struct Look {
        float r, g, b, a;  // the draw's tint and fade
    };
    struct Colour {
        Uint32 argb;
        int alpha[4];  // the alpha blended under each look's fade, as a copy of its texture has it
    };
    const Look looks[] = {{1, 1, 1, 1}, {0.5f, 0.8f, 0.2f, 1}, {1, 1, 1, 0.55f}, {0.3f, 1, 0.7f, 0.3f}};
    const Colour colours[] = {
        {0x8c2e1f33, {140, 140, 77, 42}},   // the overlay: a dark colour at 55 %
        {0xff336699, {255, 255, 140, 77}},  // opaque
        {0x01ffffff, {1, 1, 1, 0}},         // all but invisible
        {0xfe0a80f0, {254, 254, 139, 77}},  // all but opaque
        {0x80ffffff, {128, 128, 70, 39}},   // white at half
    };
    struct Dest {
        engine::Rect rect;
        engine::Rect pixels;  // the whole pixels it lands on
    };
    const Dest dests[] = {
        {{0, 0, kSide, kSide}, {0, 0, kSide, kSide}},  // the whole output
        {{3.4f, 5.6f, 20.3f, 10.7f}, {3, 6, 21, 10}},  // between pixels
        {{-10, -7, 80, 70}, {-10, -7, 80, 70}},        // past every edge
        {{-20, -3, 30, 12}, {-20, -3, 30, 12}},        // past one corner
    };
    const std::optional<engine::PixelBox> clips[] = {std::nullopt, engine::PixelBox{5, 6, 20, 17}};
    const int sides[] = {64, 1};
    for (const Colour& colour : colours)
        for (int side : sides)
            for (size_t look = 0; look < std::size(looks); ++look)
                for (const Dest& dest : dests)
                    for (const auto& clip : clips) {
                        const Look& l = looks[look];
                        SCOPED_TRACE(testing::Message()
                                     << std::hex << "colour " << colour.argb << std::dec << " side " << side << " tint "
                                     << l.r << "," << l.g << "," << l.b << " fade " << l.a << " dest " << dest.rect.x
                                     << "," << dest.rect.y << " " << dest.rect.width << "x" << dest.rect.height
                                     << (clip ? " clipped" : ""));
                        Output out;
                        out.cache.Reset(out.renderer);
                        auto picture = std::make_shared<Flat>(side, side, colour.argb);
                        engine::ImageSource image{picture, side, side, {}};
                        engine::ImageDraw draw;
                        draw.dest = dest.rect;
                        draw.color = {l.r, l.g, l.b, l.a};
                        // The first frame copies the texture it makes; later ones know the colour.
                        ASSERT_LE(out.Frame(image, draw, clip), 1) << "a copy, or nothing to see";
                        std::vector<Uint32> copied = out.Shown();
                        ASSERT_EQ(out.Frame(image, draw, clip), 0) << "a fill";
                        EXPECT_EQ(out.Shown(),
                                  Blended(Painted(), colour.argb, draw.color, colour.alpha[look], dest.pixels, clip));
                        // Past the edges or under a clip, the renderer scales a copy through a
                        // scratch surface and blends it in other steps, or cuts a texel too
                        // few; straight onto the output it blends as a fill does.
                        bool inPlace = !clip && dest.rect.x >= 0 && dest.rect.y >= 0 &&
                                       dest.rect.x + dest.rect.width <= kSide &&
                                       dest.rect.y + dest.rect.height <= kSide;
                        if (inPlace) {
                            EXPECT_EQ(out.Shown(), copied);
                        }
                        // A form no larger than the picture may be made beside its texture
                        // (the cache does so while the pixels are at hand); none larger.
                        EXPECT_LE(out.cache.Bytes(), 2 * size_t(side) * side * 4) << "no form of the rectangle's size";
                    }
}

TEST(OneColourFill, PicturesOfMoreColoursAndTurnedOnesStayCopies) {
    struct Case {
        const char* what;
        std::shared_ptr<Flat> picture;
        float angle;
    };
    const Case cases[] = {
        {"one pixel of another colour, the last", std::make_shared<Flat>(16, 16, 0x8c2e1f33, 0x8c2e1f34), 0.0f},
        {"another alpha in the last pixel", std::make_shared<Flat>(16, 16, 0x8c2e1f33, 0x8b2e1f33), 0.0f},
        {"one colour, turned", std::make_shared<Flat>(16, 16, 0x8c2e1f33), 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Output out;
        out.cache.Reset(out.renderer);
        engine::ImageSource image{c.picture, 16, 16, {}};
        engine::ImageDraw draw;
        draw.dest = {4, 4, 30, 30};
        draw.angle = c.angle;
        for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(out.Frame(image, draw, std::nullopt), 1) << "frame " << frame;
    }
}

// A QOI picture is decoded straight into its texture, in the frame that draws it or ahead of it:
// what it holds is known all the same, and it is filled from the next frame on.
TEST(OneColourFill, APictureWrittenStraightIntoItsTextureIsFilledToo) {
    for (bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "made ahead" : "made when first drawn");
        Output out;
        out.cache.Reset(out.renderer);
        auto picture = engine::Sprite::FromBytes(test::QoiOfPixels(16, 16, std::vector<uint32_t>(16 * 16, 0x8c2e1f33)),
                                                 "QOI", "overlay");
        if (ahead) {
            ASSERT_TRUE(out.cache.StartAhead({picture}).empty());
            ASSERT_TRUE(out.cache.AheadDone(true));
        }
        engine::ImageSource image{picture, 16, 16, {}};
        engine::ImageDraw draw;
        draw.dest = {4, 4, 30, 30};
        out.Frame(image, draw, std::nullopt);
        EXPECT_EQ(out.Frame(image, draw, std::nullopt), 0);
        EXPECT_EQ(out.cache.OneColour(picture), std::optional<uint32_t>(0x8c2e1f33));
    }
}

TEST(OneColourFill, APictureDrawnOnlyAsAFillKeepsWhatIsKnownOfIt) {
    // Large enough to be freed when not drawn for a while, were the fills not counted as drawing.
    Output out;
    out.cache.Reset(out.renderer);
    auto picture = std::make_shared<Flat>(256, 256, 0x8c2e1f33);
    engine::ImageSource image{picture, 256, 256, {}};
    engine::ImageDraw draw;
    draw.dest = {0, 0, kSide, kSide};
    ASSERT_EQ(out.Frame(image, draw, std::nullopt), 1);
    for (long long frame = 0; frame <= 2 * engine::TextureCache::kKeepFrames; ++frame)
        ASSERT_EQ(out.Frame(image, draw, std::nullopt), 0) << "frame " << frame;
    EXPECT_EQ(out.cache.Bytes(), size_t(256) * 256 * 4) << "its texture only: a form made beside it is unused and gone";
}

}  // namespace
