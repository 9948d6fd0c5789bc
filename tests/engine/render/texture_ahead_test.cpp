// Textures made ahead of their first draw (TextureCache as a TextureMaker) and pictures decoded
// straight into their texture: the texture made ahead is the one drawn, every pixel as a picture
// decoded the classic way draws it; a renderer that loses its textures, even while some are
// being made, draws everything right again; and a texture made ahead waits for its first draw.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/texture_cache.h"
#include "headless_scene.h"
#include "tests/support/qoi_bytes.h"

namespace {

constexpr int kW = 40, kH = 20;

struct Scene : test::HeadlessScene {
    Scene() {
        camera.orthographicSize = 0.5f;  // one pixel a texel
        camera.backgroundColor = {0.2f, 0.4f, 0.6f, 1.0f};
    }
    engine::SpriteRenderer& Add(const std::shared_ptr<engine::Sprite>& sprite) {
        auto& r = world.CreateObject("Sprite").AddComponent<engine::SpriteRenderer>();
        r.sprite = sprite;
        return r;
    }
    std::vector<engine::Rgba8> Shot() const {
        std::vector<engine::Rgba8> out;
        for (int y = 0; y < video->Height(); ++y)
            for (int x = 0; x < video->Width(); ++x) out.push_back(Pixel(x, y));
        return out;
    }
    engine::Camera& camera = test::AddCamera(world);
};

// kW x kH pixels: `alpha` for all of them, or (-1) an alpha that changes across the picture.
std::vector<uint32_t> Pixels(int alpha) {
    std::vector<uint32_t> out;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            uint32_t a = alpha >= 0 ? uint32_t(alpha) : uint32_t(x * 255 / (kW - 1));
            out.push_back(a << 24 | uint32_t(x * 6) << 16 | uint32_t(y * 12) << 8 | uint32_t((x + y) * 4));
        }
    return out;
}

// The same pixels as a PNG: a picture decoded whole and then copied into its texture.
std::shared_ptr<engine::Sprite> PngSprite(std::vector<uint32_t> argb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), kW, kH, 32, kW * 4, SDL_PIXELFORMAT_ARGB8888);
    // Named for this process: the tests of this file run side by side, each in its own.
    const std::string file = testing::TempDir() + "texture_ahead-" + std::to_string(::getpid()) + ".png";
    EXPECT_EQ(IMG_SavePNG(s, file.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(file.c_str());
    return engine::Sprite::FromBytes(bytes, "PNG", "classic");
}

std::shared_ptr<engine::Sprite> QoiSprite(const std::vector<uint32_t>& argb) {
    return engine::Sprite::FromBytes(test::QoiOfPixels(kW, kH, argb), "QOI", "written");
}

const struct {
    const char* name;
    int alpha;
} kPictures[] = {{"opaque", 255}, {"alpha across the picture", -1}, {"one alpha below full", 128}};

// What the picture looks like drawn over the camera's background, the classic way.
std::vector<engine::Rgba8> ClassicShot(const std::vector<uint32_t>& argb) {
    Scene s;
    s.Add(PngSprite(argb));
    s.Frame();
    return s.Shot();
}

TEST(TextureAhead, TheTextureMadeAheadIsTheOneDrawnWithThePixelsOfADecodedPicture) {
    for (const auto& c : kPictures) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> argb = Pixels(c.alpha);
        const std::vector<engine::Rgba8> want = ClassicShot(argb);
        {
            Scene s;  // decoded straight into its texture in the frame that draws it
            auto sprite = QoiSprite(argb);
            s.Add(sprite);
            s.Frame();
            EXPECT_EQ(s.Shot(), want);
            EXPECT_FALSE(sprite->HoldsPixels());
        }
        Scene s;
        auto sprite = QoiSprite(argb);
        auto& cache = s.video->Textures();
        ASSERT_EQ(engine::TextureMaker::Current(), &cache) << "the open output's cache makes textures ahead";
        EXPECT_TRUE(cache.StartAhead({sprite}).empty()) << "a QOI picture is made ahead, not decoded";
        EXPECT_TRUE(cache.AheadDone(true));
        ASSERT_EQ(cache.Size(), 1u);
        EXPECT_FALSE(sprite->HoldsPixels()) << "written into the texture, never held apart from it";
        EXPECT_FALSE(sprite->WantsPixelsAhead()) << "the sprite knows its texture is there";
        SDL_Texture* made = cache.Get(sprite);
        s.Add(sprite);
        s.Frame();
        EXPECT_EQ(cache.Get(sprite), made) << "drawn from the texture made ahead";
        EXPECT_EQ(cache.Size(), 1u);
        EXPECT_EQ(s.Shot(), want);
    }
}

// A picture drawn mirrored and scaled down is copied from a ready-made form: made from the
// texture's own pixels in the frame that first draws a texture made ahead, and kept with it.
TEST(TextureAhead, TheFormsOfATextureMadeAheadAreMadeFromItsPixelsInItsFirstFrame) {
    const std::vector<uint32_t> argb = Pixels(-1);
    auto mirrored = [](Scene& s, const std::shared_ptr<engine::Sprite>& sprite) {
        auto& r = s.Add(sprite);
        r.flipX = true;
        r.GetTransform().localScale = {0.5f, 0.5f, 1.0f};
    };
    std::vector<engine::Rgba8> want;
    {
        Scene s;
        mirrored(s, PngSprite(argb));
        s.Frame();
        s.Frame();  // the form is made on its second request
        want = s.Shot();
    }
    Scene s;
    auto sprite = QoiSprite(argb);
    auto& cache = s.video->Textures();
    cache.StartAhead({sprite});
    cache.AheadDone(true);
    mirrored(s, sprite);
    s.Frame();
    EXPECT_EQ(s.Shot(), want);
    EXPECT_EQ(cache.FittedSize(), 1u);
    for (long long i = 0; i <= engine::TextureCache::kKeepFrames + 1; ++i) s.Frame();
    cache.StartAhead({sprite});  // kept, with its form, for a screen that covers it a while
    s.world.FindComponent<engine::SpriteRenderer>()->SetEnabled(false);
    for (long long i = 0; i <= engine::TextureCache::kKeepFrames + 1; ++i) s.Frame();
    EXPECT_EQ(cache.FittedSize(), 1u) << "the form is kept with the texture";
    s.world.FindComponent<engine::SpriteRenderer>()->SetEnabled(true);
    s.Frame();
    EXPECT_EQ(s.Shot(), want);
}

TEST(TextureAhead, LostTexturesAreDrawnRightAgainAlsoWhileSomeAreBeingMade) {
    const std::vector<uint32_t> argb = Pixels(-1);
    const std::vector<engine::Rgba8> want = ClassicShot(argb);
    Scene s;
    auto sprite = QoiSprite(argb);
    auto other = QoiSprite(Pixels(255));
    auto& cache = s.video->Textures();
    s.Add(sprite);
    s.Frame();
    ASSERT_EQ(s.Shot(), want);
    cache.StartAhead({other});
    s.video->DropTextures();  // the render device was reset while `other` was being written
    EXPECT_EQ(cache.Size(), 0u);
    EXPECT_TRUE(other->WantsPixelsAhead()) << "the texture in flight is gone with the rest";
    s.Frame();
    EXPECT_EQ(s.Shot(), want) << "made again from the picture";

    cache.StartAhead({other});
    EXPECT_TRUE(cache.AheadDone(true));
    EXPECT_FALSE(other->WantsPixelsAhead());
    s.video->DropTextures();
    s.Frame();
    EXPECT_EQ(s.Shot(), want);
    EXPECT_EQ(cache.Size(), 1u) << "only what is drawn is made again";
}

TEST(TextureAhead, APictureDrawnWhileBeingMadeIsWaitedForAndATextureMadeAheadWaitsForItsDraw) {
    const std::vector<uint32_t> argb = Pixels(255);
    const std::vector<engine::Rgba8> want = ClassicShot(argb);
    Scene s;
    auto sprite = QoiSprite(argb);
    auto& cache = s.video->Textures();
    cache.StartAhead({sprite});
    s.Add(sprite);
    s.Frame();  // drawn before the worker is known to be done: its texture is waited for
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_FALSE(sprite->HoldsPixels()) << "not decoded a second time";
    EXPECT_EQ(s.Shot(), want);

    // Large enough to be let go when not drawn, made ahead and not drawn for longer than that.
    auto later = engine::Sprite::FromBytes(test::QoiOfPixels(200, 100, std::vector<uint32_t>(200 * 100, 0xff808080)),
                                           "QOI", "later");
    cache.StartAhead({later});
    EXPECT_TRUE(cache.AheadDone(true));
    for (long long i = 0; i <= engine::TextureCache::kKeepFrames + 1; ++i) s.Frame();
    EXPECT_FALSE(later->WantsPixelsAhead()) << "kept for its first draw";
    for (long long i = 0; i <= engine::TextureCache::kAheadKeepFrames; ++i) s.Frame();
    EXPECT_TRUE(later->WantsPixelsAhead()) << "a texture never drawn is let go in the end";
}

TEST(TextureAhead, APictureThatCannotBeWrittenIsLeftToBeDecodedAndABrokenOneIsNamedOnce) {
    Scene s;
    auto& cache = s.video->Textures();
    auto png = PngSprite(Pixels(255));
    auto broken = engine::Sprite::FromBytes(test::QoiHeader(kW, kH) + "\xfe", "QOI", "Pics/Broken.qoi");
    std::vector<std::string> errors;
    auto subscription = engine::Log::Subscribe([&](const engine::LogMessage& m) { errors.push_back(m.text); });
    auto refused = cache.StartAhead({png, broken});
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0], png);
    cache.AheadDone(true);
    EXPECT_EQ(cache.Size(), 0u);
    s.Add(broken);
    s.Frame();
    s.Frame();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'Pics/Broken.qoi' is not a readable QOI picture"), std::string::npos) << errors[0];
    EXPECT_EQ(broken->Width(), 0);
}

}  // namespace
