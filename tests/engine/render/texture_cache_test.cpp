// The texture cache on a software renderer: pixels are asked for once per texture and let go,
// textures not drawn lately are freed, and the memory budget frees what the screen does not show.
#include "engine/render/texture_cache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <new>

namespace {

// A w x h opaque picture that counts how often its pixels are asked for and let go.
struct CountingPicture : engine::PixelSource {
    explicit CountingPicture(int w, int h)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {
        SDL_FillRect(surface, nullptr, 0xff336699);
    }
    ~CountingPicture() override { SDL_FreeSurface(surface); }
    SDL_Surface* Pixels() const override {
        ++asked;
        return surface;
    }
    void PixelsCopied() const override { ++copied; }
    void TextureHeld(bool h) const override { held += h ? 1 : -1; }
    int Width() const override { return surface->w; }
    int Height() const override { return surface->h; }
    SDL_Surface* surface;
    mutable int asked = 0, copied = 0;
    mutable int held = 0;  // the cache's textures of the whole picture, as it reports them
};

struct CacheTest : ::testing::Test {
    static constexpr size_t kOne = 10 * 10 * 4;  // the bytes of one 10 x 10 texture
    CacheTest() { renderer = SDL_CreateSoftwareRenderer(target); }
    ~CacheTest() override {
        cache.Reset(nullptr);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
    std::shared_ptr<CountingPicture> Picture() { return Sized(10); }
    static std::shared_ptr<CountingPicture> Sized(int side) { return std::make_shared<CountingPicture>(side, side); }

    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = nullptr;
    engine::TextureCache cache{nullptr};
};

TEST_F(CacheTest, PixelsAreAskedForOncePerTextureAndLetGo) {
    cache.Reset(renderer);
    auto a = Picture();
    int alpha = 0;
    SDL_Texture* first = cache.Get(a, &alpha);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(alpha, 255);
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_EQ(cache.Get(a), first);
        cache.EndFrame();
    }
    EXPECT_EQ(a->asked, 1);
    EXPECT_EQ(a->copied, 1);
    EXPECT_EQ(cache.Bytes(), kOne);
}

TEST_F(CacheTest, ALargeTextureNotDrawnLatelyIsFreedAndMadeAgainWhenDrawn) {
    cache.Reset(renderer);
    auto large = Sized(128), small = Picture();  // 64 KiB and 400 bytes
    ASSERT_NE(cache.Get(large), nullptr);
    ASSERT_NE(cache.Get(small), nullptr);
    for (long long i = 0; i <= engine::TextureCache::kKeepFrames; ++i) cache.EndFrame();
    EXPECT_EQ(cache.Size(), 1u) << "the small one stays";
    EXPECT_EQ(cache.Bytes(), 400u);
    EXPECT_NE(cache.Get(large), nullptr);
    EXPECT_EQ(large->asked, 2);
    EXPECT_NE(cache.Get(small), nullptr);
    EXPECT_EQ(small->asked, 1);

    auto gone = Picture();
    ASSERT_NE(cache.Get(gone), nullptr);
    gone.reset();
    cache.EndFrame();
    EXPECT_EQ(cache.Size(), 2u) << "a picture that is gone loses its texture at the end of the frame";
}

TEST_F(CacheTest, ASmallNewTextureFreesOnlyWhatTheLastFrameDidNotDraw) {
    engine::TextureCache budgeted(renderer, 3200);  // a 20 x 20 texture is 1,600 bytes
    auto a = Sized(20), b = Sized(20), small = Sized(4), later = Sized(4);
    budgeted.Get(a);
    budgeted.Get(b);
    budgeted.EndFrame();
    budgeted.Get(a);
    budgeted.Get(b);
    ASSERT_NE(budgeted.Get(small), nullptr);
    EXPECT_EQ(budgeted.Bytes(), 3200u + 64u) << "the picture on screen stays, past the budget";
    budgeted.EndFrame();
    budgeted.Get(b);  // a is no longer drawn
    budgeted.EndFrame();
    budgeted.Get(b);
    ASSERT_NE(budgeted.Get(later), nullptr);
    EXPECT_EQ(budgeted.Bytes(), 1600u + 64u + 64u) << "a, drawn two frames ago, made room";
    EXPECT_EQ(b->asked, 1);
    budgeted.Reset(nullptr);
}

TEST_F(CacheTest, ALargeNewTextureTakesThePlaceOfTheLastFramesLargestFirst) {
    engine::TextureCache budgeted(renderer, 3200);
    auto old = Sized(20), other = Sized(16), next = Sized(20);
    budgeted.Get(old);
    budgeted.Get(other);
    budgeted.EndFrame();
    // A scene change: the new background comes while the old one was drawn last frame.
    ASSERT_NE(budgeted.Get(next), nullptr);
    EXPECT_EQ(budgeted.Bytes(), 1024u + 1600u) << "only the largest had to go";
    ASSERT_NE(budgeted.Get(other), nullptr);
    EXPECT_EQ(other->asked, 1);
    ASSERT_NE(budgeted.Get(old), nullptr);
    EXPECT_EQ(old->asked, 2) << "drawn again, it is made again";
    budgeted.Reset(nullptr);
}

// After a large new texture (a scene change), the textures made later in the same frame may free
// what only the last frame drew too: the new level's HUD frees the last screen's full-screen
// picture rather than going over the budget beside it.
TEST_F(CacheTest, TexturesMadeAfterALargeOneInItsFrameMayFreeWhatTheLastFrameDrew) {
    engine::TextureCache budgeted(renderer, 3200);  // large: 400 bytes or more
    auto screen = Sized(20), background = Sized(18), hud = Sized(9);
    budgeted.Get(screen);  // 1600 bytes
    budgeted.EndFrame();
    ASSERT_NE(budgeted.Get(background), nullptr);  // 1296, large: fits beside the screen's picture
    EXPECT_EQ(screen->held, 1);
    ASSERT_NE(budgeted.Get(hud), nullptr);  // 324, small: does not
    EXPECT_LE(budgeted.Bytes(), 3200u) << "the budget is kept";
    EXPECT_EQ(screen->held, 0);
    EXPECT_EQ(background->held + hud->held, 2);
    budgeted.Reset(nullptr);
}

TEST_F(CacheTest, APictureKnowsWhileItsTextureIsHeldHoweverTheTextureGoes) {
    engine::TextureCache budgeted(renderer, 3200);
    auto stale = Sized(128), pushed = Sized(20), next = Sized(20), reset = Sized(4);
    budgeted.Get(stale);
    budgeted.Get(pushed);
    budgeted.Get(reset);
    EXPECT_EQ(stale->held + pushed->held + reset->held, 3);
    for (long long i = 0; i <= engine::TextureCache::kKeepFrames; ++i) budgeted.EndFrame();
    EXPECT_EQ(stale->held, 0) << "freed as not drawn lately";
    budgeted.Get(next);
    budgeted.Get(pushed);
    budgeted.EndFrame();
    budgeted.EndFrame();
    ASSERT_NE(budgeted.Get(Sized(20)), nullptr);
    EXPECT_EQ(pushed->held + next->held, 1) << "one of them made room for the new one";
    budgeted.Reset(renderer);
    EXPECT_EQ(pushed->held + next->held + reset->held, 0) << "a renderer reset frees them all";
    ASSERT_NE(budgeted.Get(reset), nullptr);
    EXPECT_EQ(reset->asked, 2) << "made again from pixels asked for again";
    EXPECT_EQ(reset->held, 1);
    budgeted.Reset(nullptr);
    EXPECT_EQ(reset->held, 0);
}

TEST_F(CacheTest, AFormAskedForWithThePicturesFirstTextureIsMadeFromTheSamePixels) {
    cache.Reset(renderer);
    auto a = Sized(20);
    const engine::TextureCache::Form half{.w = 10, .h = 10, .flipX = true};
    // As a scaled draw asks: the form first (not made yet), then the whole picture to draw now.
    EXPECT_EQ(cache.GetFitted(a, half), nullptr);
    ASSERT_NE(cache.Get(a), nullptr);
    cache.EndFrame();
    EXPECT_NE(cache.GetFitted(a, half), nullptr) << "ready in the next frame";
    EXPECT_EQ(a->asked, 1) << "without decoding the picture a second time";
    EXPECT_EQ(cache.Bytes(), 20u * 20u * 4u + 10u * 10u * 4u);

    // A form first asked for once the texture exists still waits for a second request.
    const engine::TextureCache::Form other{.w = 5, .h = 5};
    EXPECT_EQ(cache.GetFitted(a, other), nullptr);
    cache.Get(a);
    cache.EndFrame();
    EXPECT_EQ(a->asked, 1);
    EXPECT_NE(cache.GetFitted(a, other), nullptr);
    EXPECT_EQ(a->asked, 2);

    // A form larger than its picture (a small picture stretched over the screen) costs more than
    // the decoding it would save: it waits for its second request.
    auto b = Sized(4);
    const engine::TextureCache::Form stretched{.w = 40, .h = 40};
    EXPECT_EQ(cache.GetFitted(b, stretched), nullptr);
    ASSERT_NE(cache.Get(b), nullptr);
    EXPECT_EQ(cache.FittedSize(), 3u);
    const size_t before = cache.Bytes();
    cache.EndFrame();
    EXPECT_NE(cache.GetFitted(b, stretched), nullptr);
    EXPECT_EQ(cache.Bytes(), before + 40u * 40u * 4u) << "made on the second request";
    EXPECT_EQ(b->asked, 2);
}

TEST_F(CacheTest, APictureMadeWhereOneThatIsGoneLivedGetsNoneOfItsTextures) {
    cache.Reset(renderer);
    // Both pictures live in the same place, so the second has the first one's address.
    alignas(CountingPicture) static unsigned char place[sizeof(CountingPicture)];
    auto inPlace = [](int side) {
        return std::shared_ptr<CountingPicture>(new (place) CountingPicture(side, side),
                                                [](CountingPicture* p) { p->~CountingPicture(); });
    };
    const engine::TextureCache::Form half{.w = 5, .h = 5};
    auto first = inPlace(10);
    ASSERT_NE(cache.Get(first), nullptr);
    cache.GetFitted(first, half);
    cache.EndFrame();
    ASSERT_NE(cache.GetFitted(first, half), nullptr);
    first.reset();

    auto second = inPlace(20);
    ASSERT_EQ(second.get(), static_cast<void*>(place));
    EXPECT_EQ(cache.GetFitted(second, half), nullptr) << "the form is asked for the first time";
    ASSERT_NE(cache.Get(second), nullptr);
    EXPECT_EQ(second->asked, 1) << "its own texture is made from its own pixels";
    EXPECT_EQ(cache.Bytes(), 20u * 20u * 4u + 5u * 5u * 4u) << "the first one's textures are freed";
    EXPECT_EQ(cache.FittedSize(), 1u);
    second.reset();
    cache.EndFrame();
    EXPECT_EQ(cache.Bytes(), 0u);
    EXPECT_EQ(cache.FittedSize(), 0u);
}

TEST_F(CacheTest, AFormNotAskedForLatelyGoesAndTheOthersOfItsPictureStay) {
    cache.Reset(renderer);
    auto a = Sized(130), b = Sized(130);  // large pictures: 66 KiB each
    using Form = engine::TextureCache::Form;
    const Form kept1{.w = 4, .h = 4}, dropped{.w = 6, .h = 6}, kept2{.w = 8, .h = 8}, other{.w = 2, .h = 2};
    for (const Form& f : {kept1, dropped, kept2}) cache.GetFitted(a, f);
    cache.GetFitted(b, other);
    cache.Get(a);
    cache.Get(b);
    for (long long i = 0; i <= engine::TextureCache::kKeepFrames; ++i) {
        cache.EndFrame();
        cache.Get(a);
        for (const Form& f : {kept1, kept2}) EXPECT_NE(cache.GetFitted(a, f), nullptr) << "frame " << i;
    }
    cache.EndFrame();
    EXPECT_EQ(cache.FittedSize(), 2u) << "the form not asked for again and b's are gone";
    EXPECT_EQ(cache.Bytes(), 130u * 130u * 4u + 4u * 4u * 4u + 8u * 8u * 4u) << "b's texture too";
    EXPECT_EQ(cache.GetFitted(a, dropped), nullptr) << "asked again, it starts over";
    EXPECT_EQ(cache.GetFitted(b, other), nullptr);
    EXPECT_EQ(cache.FittedSize(), 4u);
    for (const Form& f : {kept1, kept2}) EXPECT_NE(cache.GetFitted(a, f), nullptr);
}

TEST_F(CacheTest, ASmallPictureKeepsTheFormsItMadeForAMinute) {
    cache.Reset(renderer);
    auto glyph = Sized(20);
    using Form = engine::TextureCache::Form;
    const Form tinted{.w = 20, .h = 20, .r = 80, .g = 50, .b = 70}, faded{.w = 20, .h = 20, .alpha = 100},
        once{.w = 20, .h = 20, .alpha = 90};
    for (const Form& f : {tinted, faded}) cache.GetFitted(glyph, f);
    cache.Get(glyph);
    cache.EndFrame();
    for (const Form& f : {tinted, faded}) ASSERT_NE(cache.GetFitted(glyph, f), nullptr);
    cache.GetFitted(glyph, once);  // asked once and never made
    for (long long i = 0; i <= 3 * engine::TextureCache::kKeepFrames; ++i) cache.EndFrame();
    EXPECT_EQ(cache.FittedSize(), 2u) << "only the form never made is gone";
    for (const Form& f : {tinted, faded}) EXPECT_NE(cache.GetFitted(glyph, f), nullptr);
    EXPECT_EQ(glyph->asked, 1) << "nothing was made again";
    for (long long i = 0; i <= engine::TextureCache::kKeepSmallFrames; ++i) {
        cache.EndFrame();
        cache.GetFitted(glyph, tinted);
    }
    EXPECT_EQ(cache.FittedSize(), 1u) << "the form not drawn for a minute is gone";
    glyph.reset();
    cache.EndFrame();
    EXPECT_EQ(cache.FittedSize(), 0u) << "the others go with their picture";
    EXPECT_EQ(cache.Bytes(), 0u);
}

TEST_F(CacheTest, APictureWithoutPixelsOrRendererDrawsNothing) {
    struct Empty : engine::PixelSource {
        SDL_Surface* Pixels() const override { return nullptr; }
        int Width() const override { return 0; }
        int Height() const override { return 0; }
    };
    EXPECT_EQ(cache.Get(Picture()), nullptr) << "no renderer";
    cache.Reset(renderer);
    EXPECT_EQ(cache.Get(std::make_shared<Empty>()), nullptr);
    EXPECT_EQ(cache.Get(nullptr), nullptr);
    EXPECT_EQ(cache.Size(), 0u);
}

}  // namespace
