// A picture drawn mirrored at its own size in the frame that makes its texture is copied from the
// ready-made form made with it, from that first frame on, with the pixels a mirror on the fly puts
// on the output. Other forms (tinted, faded, scaled) are first drawn on the fly, as before.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/draw.h"
#include "engine/render/texture_cache.h"
#include "tests/support/surface_picture.h"

namespace {

// A w x h picture whose every texel has a colour and an alpha of its own.
struct Texels : test::SurfacePicture {
    Texels(int w, int h) : SurfacePicture(w, h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                At(x, y) = Uint32(40 + (x * 13 + y * 5) % 216) << 24 | Uint32(x * 11 % 256) << 16 |
                           Uint32(y * 23 % 256) << 8 | Uint32((x + y) * 7 % 256);
    }
};

constexpr int kSide = 48;

TEST(FirstDrawForm, AMirrorAtItsOwnSizeIsCopiedFromItsFormInTheFrameThatMakesItsTexture) {
    struct Case {
        const char* name;
        bool flipX;
        engine::Color color;
        float w, h;
        bool formed;  // copied from a ready-made form in its first frame
    };
    const Case cases[] = {
        {"mirrored", true, {1, 1, 1, 1}, 20, 12, true},
        {"mirrored and tinted", true, {0.4f, 0.9f, 0.6f, 1}, 20, 12, false},
        {"mirrored and faded", true, {1, 1, 1, 0.5f}, 20, 12, false},
        {"mirrored and scaled", true, {1, 1, 1, 1}, 30, 18, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
        engine::TextureCache cache(renderer);
        auto picture = std::make_shared<Texels>(20, 12);
        engine::ImageSource image{picture, 20, 12, {}};
        engine::ImageDraw draw;
        draw.dest = {5, 7, c.w, c.h};
        draw.color = c.color;
        draw.flipX = c.flipX;
        engine::detail::ImageCopy copy;
        ASSERT_TRUE(engine::detail::ResolveImage(cache, image, draw, kSide, kSide, copy));
        EXPECT_EQ(copy.exact, c.formed);
        EXPECT_EQ(copy.texture != cache.Get(picture), c.formed) << "copied from a ready-made form";
        SDL_FillRect(target, nullptr, 0xff203040);
        engine::detail::IssueCopy(renderer, copy);
        SDL_RenderPresent(renderer);
        const std::vector<Uint32> first = test::Shown(target);

        // The same draw on the fly, from the picture's own texture.
        SDL_FillRect(target, nullptr, 0xff203040);
        SDL_Texture* own = cache.Get(picture);
        SDL_SetTextureColorMod(own, engine::detail::ToByte(c.color.r), engine::detail::ToByte(c.color.g),
                               engine::detail::ToByte(c.color.b));
        SDL_SetTextureAlphaMod(own, engine::detail::ToByte(c.color.a));
        SDL_SetTextureBlendMode(own, SDL_BLENDMODE_BLEND);
        SDL_FRect dest{5, 7, c.w, c.h};
        SDL_RenderCopyExF(renderer, own, nullptr, &dest, 0.0, nullptr, c.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        SDL_RenderPresent(renderer);
        if (c.formed) {
            EXPECT_EQ(first, test::Shown(target));
        }

        cache.Reset(nullptr);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
}

}  // namespace
