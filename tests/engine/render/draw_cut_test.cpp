// A picture scaled past the output's edges is copied as the texels that reach the output only,
// and lands on the same pixels as the whole copy would.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/draw.h"
#include "engine/render/texture_cache.h"
#include "tests/support/surface_picture.h"

namespace {

// A w x h picture whose every texel has a colour of its own, so a shifted sample shows.
struct Stripes : test::SurfacePicture {
    Stripes(int w, int h) : SurfacePicture(w, h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                At(x, y) =
                    0xff000000u | Uint32(x * 11 % 256) << 16 | Uint32(y * 23 % 256) << 8 | Uint32((x + y) * 7 % 256);
    }
};

constexpr int kSide = 64;

TEST(DrawCut, AScaledCopyPastTheEdgesTakesOnlyTheTexelsThatShowAndDrawsTheSamePixels) {
    struct Case {
        float x, y, w, h;
    };
    const Case cases[] = {
        {-95.0f, -40.0f, 200.0f, 100.0f},  // past the left and top edges
        {10.0f, 10.0f, 400.0f, 300.0f},    // past the right and bottom edges
        {-333.0f, -7.0f, 731.0f, 77.0f},   // an odd scale, past both sides
    };
    auto picture = std::make_shared<Stripes>(20, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dest " << c.x << "," << c.y << " " << c.w << "x" << c.h);
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
        engine::TextureCache cache(renderer);
        engine::ImageSource image{picture, 20, 10, {}};
        engine::ImageDraw draw;
        draw.dest = {c.x, c.y, c.w, c.h};
        engine::detail::ImageCopy copy;
        ASSERT_TRUE(engine::detail::ResolveImage(cache, image, draw, kSide, kSide, copy));
        ASSERT_FALSE(copy.whole);
        EXPECT_LT(copy.srcW, 20);
        EXPECT_GE(copy.dstX, c.x);
        EXPECT_LE(copy.dstX, 0.0f > c.x ? 0.0f : c.x);

        engine::detail::IssueCopy(renderer, copy);
        SDL_RenderPresent(renderer);
        std::vector<Uint32> cut = test::Shown(target);

        SDL_FillRect(target, nullptr, 0);
        SDL_FRect whole{c.x, c.y, c.w, c.h};
        SDL_SetTextureBlendMode(copy.texture, SDL_BLENDMODE_NONE);
        SDL_RenderCopyF(renderer, cache.Get(picture), nullptr, &whole);
        SDL_RenderPresent(renderer);
        EXPECT_EQ(cut, test::Shown(target));

        cache.Reset(nullptr);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
}

}  // namespace
