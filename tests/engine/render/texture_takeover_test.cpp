// One large picture's texture at a time: a large picture written straight into its texture takes
// over the texture of one of its size that the frame no longer draws (a level's background
// replacing the last one's), so the two are never held side by side, not even when the next one
// is readied ahead; it is written in bands side by side, with exactly the pixels of a whole
// decode. What must keep its own texture (drawn in the same frame, of another size, small, not
// written straight into) does.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/preload_operation.h"
#include "engine/assets/resource_store.h"
#include "engine/assets/sprite.h"
#include "engine/render/texture_cache.h"
#include "tests/support/qoi_bytes.h"

namespace {

// With this budget a picture of 8 KiB (an eighth) or more is large.
constexpr size_t kBudget = size_t(64) << 10;
constexpr int kW = 64, kH = 40;  // 10 KiB: large

std::vector<uint32_t> Pixels(int w, int h, uint32_t seed, int alpha = 255) {
    std::vector<uint32_t> out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.push_back(uint32_t(alpha) << 24 | (uint32_t(x) * seed & 0xff) << 16 | uint32_t(y * 7 + seed) << 8 |
                          uint32_t(x + y));
    return out;
}

std::shared_ptr<engine::Sprite> Qoi(int w, int h, const std::vector<uint32_t>& argb, const char* name = "picture") {
    return engine::Sprite::FromBytes(test::QoiOfPixels(w, h, argb), "QOI", name);
}

// A software renderer's cache with a small budget; the cache is the current texture maker.
struct TakeoverTest : ::testing::Test {
    TakeoverTest() {
        renderer = SDL_CreateSoftwareRenderer(target);
        cache.Reset(renderer);
        engine::TextureMaker::SetCurrent(&cache);
    }
    ~TakeoverTest() override {
        engine::TextureMaker::SetCurrent(nullptr);
        cache.Reset(nullptr);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
    // The pixels a texture holds, row by row (the cache's written textures are streaming ones).
    static std::vector<uint32_t> Held(SDL_Texture* texture) {
        int w = 0, h = 0, pitch = 0;
        void* pixels = nullptr;
        std::vector<uint32_t> out;
        if (!texture || SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0 ||
            SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0)
            return out;
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels) + y * pitch);
            out.insert(out.end(), row, row + w);
        }
        SDL_UnlockTexture(texture);
        return out;
    }

    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = nullptr;
    engine::TextureCache cache{nullptr, kBudget};
};

TEST_F(TakeoverTest, ALargePictureIsWrittenIntoTheTextureOfOneOfItsSizeThatTheFrameNoLongerDraws) {
    const std::vector<uint32_t> oldPixels = Pixels(kW, kH, 3), newPixels = Pixels(kW, kH, 5);
    auto old = Qoi(kW, kH, oldPixels), next = Qoi(kW, kH, newPixels);
    SDL_Texture* texture = cache.Get(old);
    ASSERT_NE(texture, nullptr);
    cache.EndFrame();

    // While the old one shows, the next is neither made ahead nor handed back to be decoded.
    EXPECT_TRUE(cache.TakesOverAtFirstDraw(*next));
    EXPECT_TRUE(cache.StartAhead({next}).empty());
    EXPECT_TRUE(cache.AheadDone(true));
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_EQ(cache.Bytes(), size_t(kW) * kH * 4);
    EXPECT_TRUE(next->WantsPixelsAhead());
    cache.EndFrame();

    // The next frame draws only the new one: written into the old one's texture.
    EXPECT_EQ(cache.Get(next), texture);
    EXPECT_EQ(Held(texture), newPixels);
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_EQ(cache.Bytes(), size_t(kW) * kH * 4) << "one large texture, never two";
    EXPECT_TRUE(old->WantsPixelsAhead()) << "the old picture knows its texture is gone";
    EXPECT_FALSE(next->HoldsPixels()) << "written straight into the texture";
    cache.EndFrame();

    // And back again (a level played once more).
    EXPECT_EQ(cache.Get(old), texture);
    EXPECT_EQ(Held(texture), oldPixels);
    EXPECT_EQ(cache.Size(), 1u);
}

// A screen being revealed shows no more of the one before (its pixels stay on the output): the
// next large picture is written ahead, by a worker, into the texture the old one leaves.
TEST_F(TakeoverTest, OffScreenALargePictureTakesOverAheadTheTextureTheFrameNoLongerDraws) {
    const std::vector<uint32_t> newPixels = Pixels(kW, kH, 5);
    auto old = Qoi(kW, kH, Pixels(kW, kH, 3)), next = Qoi(kW, kH, newPixels);
    auto icon = Qoi(8, 8, Pixels(8, 8, 4));
    SDL_Texture* texture = cache.Get(old);
    ASSERT_NE(texture, nullptr);
    cache.EndFrame();

    // Named twice, as two commands of a screen may name one picture: made once.
    EXPECT_TRUE(cache.StartAheadOffScreen({next, icon, next}).empty());
    EXPECT_TRUE(cache.AheadDone(true));
    EXPECT_EQ(cache.Size(), 2u);
    EXPECT_EQ(cache.Bytes(), size_t(kW) * kH * 4 + 8 * 8 * 4) << "one large texture, never two";
    EXPECT_TRUE(old->WantsPixelsAhead()) << "the old picture knows its texture is gone";
    cache.EndFrame();
    EXPECT_EQ(cache.Get(next), texture);
    EXPECT_EQ(Held(texture), newPixels);

    // One the frame still draws keeps its texture: the large one waits for its own first draw.
    cache.Reset(renderer);
    old = Qoi(kW, kH, Pixels(kW, kH, 3));
    next = Qoi(kW, kH, newPixels);
    texture = cache.Get(old);
    cache.EndFrame();
    EXPECT_EQ(cache.Get(old), texture);
    EXPECT_TRUE(cache.StartAheadOffScreen({next}).empty());
    EXPECT_TRUE(cache.AheadDone(true));
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_FALSE(old->WantsPixelsAhead());
}

TEST_F(TakeoverTest, WhatMustKeepATextureOfItsOwnGetsOne) {
    const struct {
        const char* name;
        std::shared_ptr<engine::Sprite> next;
        bool sameFrame;  // the old picture is drawn in the frame that draws the next
    } cases[] = {
        {"drawn in the same frame", Qoi(kW, kH, Pixels(kW, kH, 5)), true},
        {"another size", Qoi(kW, kH + 1, Pixels(kW, kH + 1, 5)), false},
        {"small (under an eighth of the budget)", Qoi(32, 20, Pixels(32, 20, 5)), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cache.Reset(renderer);
        auto old = Qoi(kW, kH, Pixels(kW, kH, 3));
        SDL_Texture* texture = cache.Get(old);
        ASSERT_NE(texture, nullptr);
        cache.EndFrame();
        if (c.sameFrame) {
            EXPECT_EQ(cache.Get(old), texture);
        }
        SDL_Texture* made = cache.Get(c.next);
        ASSERT_NE(made, nullptr);
        EXPECT_NE(made, texture);
        EXPECT_EQ(cache.Size(), 2u);
        EXPECT_FALSE(old->WantsPixelsAhead()) << "the old picture keeps its texture";
    }
    // Nor does a small one wait for its first draw.
    cache.Reset(renderer);
    auto old = Qoi(32, 20, Pixels(32, 20, 3)), next = Qoi(32, 20, Pixels(32, 20, 5));
    cache.Get(old);
    EXPECT_FALSE(cache.TakesOverAtFirstDraw(*next));
}

// A picture's bands, found once, let its write decode them side by side; the pixels and the alpha
// they share are those of a whole decode, for runs and indexes that reach over a band's edge.
TEST_F(TakeoverTest, APictureWrittenInBandsHasThePixelsOfAWholeDecode) {
    auto chunk = [](std::initializer_list<int> bytes) {
        std::string out;
        for (int b : bytes) out.push_back(char(uint8_t(b)));
        return out;
    };
    std::vector<uint32_t> lastBandSeeThrough = Pixels(kW, kH, 9);
    for (size_t i = lastBandSeeThrough.size() - kW; i < lastBandSeeThrough.size(); ++i)
        lastBandSeeThrough[i] &= 0x7fffffff;
    const struct {
        const char* name;
        std::string bytes;
        int w, h;
    } cases[] = {
        {"a pixel each", test::QoiOfPixels(kW, kH, Pixels(kW, kH, 7)), kW, kH},
        {"alpha below full in the last band only", test::QoiOfPixels(kW, kH, lastBandSeeThrough), kW, kH},
        {"one alpha below full all over", test::QoiOfPixels(kW, kH, Pixels(kW, kH, 7, 128)), kW, kH},
        // 4 x 6 in bands of 2 rows: a run from the first row to the fourth, then the first pixel
        // again by its index in the last band.
        {"runs over the bands' edges",
         test::QoiBytes(
             4, 6, chunk({0xfe, 9, 8, 7, 0xfe, 1, 2, 3, 0xc0 | 12, (9 * 3 + 8 * 5 + 7 * 7 + 255 * 11) % 64, 0xc0 | 7})),
         4, 6},
        {"as many rows as bands", test::QoiOfPixels(5, 3, Pixels(5, 3, 2)), 5, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto whole = engine::Sprite::FromBytes(c.bytes, "QOI", "whole");
        auto banded = engine::Sprite::FromBytes(c.bytes, "QOI", "banded");
        engine::Sprite::Bands bands = banded->FindBands(banded->HeldBytes());
        ASSERT_TRUE(bands);
        ASSERT_EQ(bands->size(), size_t(engine::Sprite::kWriteBands - 1));
        EXPECT_TRUE(banded->WantsBands());
        banded->AdoptBands(bands);
        EXPECT_FALSE(banded->WantsBands());
        std::vector<uint32_t> want(size_t(c.w) * size_t(c.h)), got(want.size(), 0x12345678);
        engine::PixelSource::Written wholeWritten = whole->WritePixels(want.data(), c.w * 4, c.w, c.h);
        engine::PixelSource::Written bandWritten = banded->WritePixelsNow(got.data(), c.w * 4, c.w, c.h);
        EXPECT_EQ(bandWritten.error, "");
        EXPECT_EQ(got, want);
        EXPECT_EQ(bandWritten.sharedAlpha, wholeWritten.sharedAlpha);
        // And refused as a whole write refuses: memory sized for another picture.
        EXPECT_NE(banded->WritePixelsNow(got.data(), c.w * 4, c.w, c.h + 1).error, "");
    }
    auto tiny = Qoi(4, 2, Pixels(4, 2, 1));
    EXPECT_FALSE(tiny->FindBands(tiny->HeldBytes())) << "fewer rows than bands";
}

// A band costs what its bytes take to read: a picture plain at the top (a few runs) and
// detailed below has its bands in the detailed rows, each of them one row at least.
TEST_F(TakeoverTest, TheBandsOfAPictureHoldAboutAsManyBytesEach) {
    // The first `plainRows` rows one colour, in runs; every pixel after them a chunk of its own.
    auto plainAtTop = [](int w, int h, int plainRows, const std::vector<uint32_t>& argb) {
        std::string chunks;
        auto own = [&](uint32_t p) {
            chunks.push_back(char(0xff));
            for (int shift : {16, 8, 0, 24}) chunks.push_back(char(uint8_t(p >> shift)));
        };
        own(argb[0]);
        for (int left = plainRows * w - 1; left > 0; left -= 62)
            chunks.push_back(char(0xc0 | (std::min(left, 62) - 1)));
        for (size_t i = size_t(plainRows * w); i < argb.size(); ++i) own(argb[i]);
        return engine::Sprite::FromBytes(test::QoiBytes(uint32_t(w), uint32_t(h), chunks), "QOI", "plain at the top");
    };
    std::vector<uint32_t> pixels = Pixels(kW, kH, 9);
    const int plainRows = kH * 2 / 3;
    std::fill(pixels.begin(), pixels.begin() + plainRows * kW, pixels[0]);
    auto banded = plainAtTop(kW, kH, plainRows, pixels);
    engine::Sprite::Bands bands = banded->FindBands(banded->HeldBytes());
    ASSERT_TRUE(bands);
    ASSERT_EQ(bands->size(), size_t(engine::Sprite::kWriteBands - 1));
    EXPECT_GT((*bands)[0].row, plainRows) << "the plain rows hold less than a band's share of the bytes";
    EXPECT_GT((*bands)[1].row, (*bands)[0].row);
    EXPECT_LT((*bands)[1].row, kH);
    banded->AdoptBands(bands);
    std::vector<uint32_t> got(pixels.size(), 0x12345678);
    EXPECT_EQ(banded->WritePixelsNow(got.data(), kW * 4, kW, kH).error, "");
    EXPECT_EQ(got, pixels);

    // Every band keeps a row, however the bytes fall.
    std::vector<uint32_t> three = Pixels(kW, 3, 5);
    std::fill(three.begin(), three.begin() + 2 * kW, three[0]);
    auto threeRows = plainAtTop(kW, 3, 2, three);
    bands = threeRows->FindBands(threeRows->HeldBytes());
    ASSERT_TRUE(bands);
    EXPECT_EQ((*bands)[0].row, 1);
    EXPECT_EQ((*bands)[1].row, 2);
    threeRows->AdoptBands(bands);
    got.assign(three.size(), 0x12345678);
    EXPECT_EQ(threeRows->WritePixelsNow(got.data(), kW * 4, kW, 3).error, "");
    EXPECT_EQ(got, three);
}

// Readied ahead while the old one shows, the next picture is neither made nor decoded: its bands
// are found, and its first draw writes it into the old one's texture.
TEST_F(TakeoverTest, APreloadFindsTheBandsOfAPictureLeftToItsFirstDraw) {
    const std::vector<uint32_t> newPixels = Pixels(kW, kH, 5);
    auto old = Qoi(kW, kH, Pixels(kW, kH, 3)), next = Qoi(kW, kH, newPixels);
    auto small = Qoi(8, 8, Pixels(8, 8, 4));
    SDL_Texture* texture = cache.Get(old);
    cache.EndFrame();
    auto op = engine::ResourceStore::Instance().Preload({next, small});
    for (int step = 0; step < 1000 && !op->IsDone(); ++step) {
        SDL_Delay(1);
        cache.EndFrame();
    }
    ASSERT_TRUE(op->IsDone());
    EXPECT_FALSE(next->WantsBands()) << "its bands are known";
    EXPECT_FALSE(next->HoldsPixels()) << "not decoded ahead";
    EXPECT_EQ(cache.Size(), 2u) << "the old picture and the small one made ahead";
    EXPECT_FALSE(small->WantsPixelsAhead());
    EXPECT_EQ(cache.Get(next), texture);
    EXPECT_EQ(Held(texture), newPixels);
}

}  // namespace
