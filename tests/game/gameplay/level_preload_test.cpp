// The next level's pictures are decoded while the success screen shows, before the level's first
// frame, or, drawn by a software renderer, their textures made; after the last level and after a
// lost one nothing is.
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <optional>
#include <thread>

#include "engine/assets/sprite.h"
#include "engine/render/render_system.h"
#include "engine/render/video_output.h"
#include "level_test_support.h"
#include "tests/support/qoi_bytes.h"

namespace {

using namespace level_test;
namespace fs = std::filesystem;

// The test levels 1 and 2 copied, each drawing a picture of its own: "Sprites/first_level" and
// "Sprites/next_level" (PNG: its size is known without decoding it, so only a preload decodes
// it in a world that draws nothing).
class LevelPreload : public LevelFixture {
protected:
    LevelPreload() : dir(fs::temp_directory_path() / ("cc-preload-" + std::to_string(::getpid()))) {
        fs::create_directories(dir / "Levels");
        fs::create_directories(dir / "Sprites");
        CopyLevel(1, "Sprites/first_level");
        CopyLevel(2, "Sprites/next_level");
        for (const char* name : {"first_level", "next_level"}) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
            SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 128, 255, 255));
            IMG_SavePNG(s, (dir / "Sprites" / (std::string(name) + ".png")).c_str());
            SDL_FreeSurface(s);
        }
        roots.insert(roots.begin(), dir.string());
    }
    ~LevelPreload() override { fs::remove_all(dir); }

    void CopyLevel(int number, const std::string& sprite) {
        const std::string file = "/Levels/Level_" + std::to_string(number) + ".json";
        std::ifstream in(Common() + file);
        std::stringstream text;
        text << in.rdbuf();
        std::string json = text.str();
        for (size_t at; (at = json.find("\"Sprites/unit\"")) != std::string::npos;)
            json.replace(at, 14, "\"" + sprite + "\"");
        std::ofstream(dir.string() + file) << json;
    }
    static std::shared_ptr<engine::Sprite> Picture(const char* path) {
        return engine::ResourceStore::Instance().Load<engine::Sprite>(path);
    }
    // Frames, with the worker given time to decode, until `done` or `frames` have run.
    void FramesUntil(const std::function<bool()>& done, int frames = 200) {
        for (int i = 0; i < frames && !done(); ++i) {
            RunFrames();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    fs::path dir;
};

TEST_F(LevelPreload, TheNextLevelsPicturesAreDecodedWhileTheSuccessScreenShows) {
    Enter(1);
    auto first = Picture("Sprites/first_level");
    auto next = Picture("Sprites/next_level");
    ASSERT_TRUE(first && next);
    RunFrames(3);
    EXPECT_FALSE(next->HoldsPixels()) << "nothing is decoded ahead while the level is played";

    Flow().LevelCompleted(true, false);
    FramesUntil([&] { return next->HoldsPixels(); });
    EXPECT_TRUE(next->HoldsPixels()) << "level 2's picture is decoded before its first frame";
    EXPECT_EQ(next->Width(), 8);
    EXPECT_FALSE(first->HoldsPixels()) << "only the next level's pictures";

    Flow().NextToLevel();
    EXPECT_EQ(Flow().CurLevel()->LevelData.Number, 2);
    EXPECT_TRUE(next->HoldsPixels()) << "kept for the level's first draw";
}

TEST_F(LevelPreload, NothingIsDecodedAfterAFailureOrTheLastLevel) {
    auto first = Picture("Sprites/first_level");
    auto next = Picture("Sprites/next_level");
    ASSERT_TRUE(first && next);
    Enter(1);
    Flow().LevelCompleted(false, true);
    FramesUntil([] { return false; }, 20);
    EXPECT_FALSE(next->HoldsPixels()) << "a lost level is played again or left";

    Enter(5);  // the last test level
    Flow().LevelCompleted(true, false);
    FramesUntil([] { return false; }, 20);
    EXPECT_FALSE(first->HoldsPixels()) << "the game does not wrap round to level 1";
    EXPECT_FALSE(next->HoldsPixels());
}

// Leaving a level frees what nothing uses. The girls' templates, read to ready the next level,
// are not among it: the next level's first frame and its success screen would read and parse
// them again.
TEST_F(LevelPreload, TheTemplatesReadToReadyTheNextLevelAreNotReadAgain) {
    auto& store = engine::ResourceStore::Instance();
    const std::vector<std::string> paths = store.List(engine::Template::Kind(), GLOABAL_BUSINESS::PREFAB_GIRLS);
    ASSERT_FALSE(paths.empty());
    Enter(1);
    Flow().LevelCompleted(true, false);
    std::vector<std::weak_ptr<engine::Template>> read;
    for (const std::string& path : paths) read.push_back(store.Load<engine::Template>(path));
    Flow().NextToLevel();
    FramesUntil([] { return false; }, 20);
    ASSERT_EQ(Flow().CurLevel()->LevelData.Number, 2);
    for (size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i]);
        EXPECT_FALSE(read[i].expired()) << "held while the level is played";
        EXPECT_EQ(store.Load<engine::Template>(paths[i]), read[i].lock()) << "the same template, not read again";
    }
    Flow().LevelCompleted(true, false);
    for (size_t i = 0; i < paths.size(); ++i)
        EXPECT_EQ(store.Load<engine::Template>(paths[i]), read[i].lock()) << "readying level 3 reads none again";
}

// The same levels with QOI pictures (found before the PNGs), drawn headless: a software renderer,
// whose cache makes the next level's textures ahead.
class LevelTexturesAhead : public LevelPreload {
protected:
    LevelTexturesAhead() {
        for (const char* name : {"first_level", "next_level"})
            std::ofstream(dir / "Sprites" / (std::string(name) + ".qoi"), std::ios::binary)
                << test::QoiOfPixels(8, 8, std::vector<uint32_t>(64, 0xff0080ff));
    }
    void SetUp() override {
        LevelPreload::SetUp();
        render.emplace(world, *video);
    }
    void TearDown() override {
        render.reset();  // before the world it draws
        LevelPreload::TearDown();
    }
    // Whether the renderer holds a texture of the picture (the sprite is told of each).
    static bool Textured(const std::shared_ptr<engine::Sprite>& s) {
        return !s->HoldsPixels() && !s->WantsPixelsAhead();
    }

    std::unique_ptr<engine::VideoOutput> video = engine::VideoOutput::OpenHeadless(64, 36);
    std::optional<engine::RenderSystem> render;
};

TEST_F(LevelTexturesAhead, TheNextLevelsTexturesAreMadeWhileTheSuccessScreenShows) {
    Enter(1);
    auto next = Picture("Sprites/next_level");
    ASSERT_TRUE(next);
    RunFrames(3);
    EXPECT_FALSE(Textured(next));
    Flow().LevelCompleted(true, false);
    FramesUntil([&] { return Textured(next); });
    EXPECT_TRUE(Textured(next)) << "level 2's texture is made before its first frame";
    EXPECT_FALSE(next->HoldsPixels()) << "its pixels were written into it, never held apart";
    const size_t textures = video->Textures().Size();

    Flow().NextToLevel();
    RunFrames();
    EXPECT_EQ(Flow().CurLevel()->LevelData.Number, 2);
    EXPECT_TRUE(Textured(next));
    EXPECT_FALSE(next->HoldsPixels()) << "nothing decoded in the first frame";
    EXPECT_LE(video->Textures().Size(), textures) << "the first frame draws what was made ahead";
}

TEST_F(LevelTexturesAhead, NoTextureIsMadeAheadAfterAFailureOrTheLastLevel) {
    auto first = Picture("Sprites/first_level");
    auto next = Picture("Sprites/next_level");
    ASSERT_TRUE(first && next);
    Enter(5);  // the last test level, which draws neither picture
    Flow().LevelCompleted(true, false);
    FramesUntil([] { return false; }, 20);
    EXPECT_FALSE(Textured(first)) << "the game does not wrap round to level 1";
    EXPECT_FALSE(Textured(next));

    Enter(1);
    Flow().LevelCompleted(false, true);
    FramesUntil([] { return false; }, 20);
    EXPECT_FALSE(Textured(next)) << "a lost level is played again or left";
    EXPECT_FALSE(next->HoldsPixels());
}

}  // namespace
