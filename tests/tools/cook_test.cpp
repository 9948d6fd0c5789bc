// The picture cooking of the build: QOI files that SDL2_image reads back pixel for pixel, and a
// cooked root that mirrors the SVG pictures of its source root.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tools/cook/picture_cook.h"
#include "tools/cook/qoi_writer.h"

namespace {

namespace fs = std::filesystem;

// Lets a unique_ptr own an SDL surface, so that a failing ASSERT, which returns early, still frees
// it.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Every pixel as R, G, B, A bytes, row after row.
std::vector<uint8_t> RgbaBytes(SDL_Surface* surface) {
    // RGBA32 means the bytes R, G, B, A in memory on either byte order, so surfaces of different
    // formats can be compared. `surface` must not be null.
    Surface rgba(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
    std::vector<uint8_t> out;
    for (int y = 0; y < rgba->h; ++y) {
        // Rows start `pitch` bytes apart, which may be more than 4 * w; only the pixels are
        // copied, so padding cannot make equal pictures differ.
        auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        out.insert(out.end(), row, row + 4 * rgba->w);
    }
    return out;
}

// The 1 lets SDL_image close the stream, and naming the type makes it read the bytes as QOI. Gives
// null on failure, with the reason in IMG_GetError.
Surface DecodeQoi(const std::string& bytes) {
    return Surface(IMG_LoadTyped_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1, "QOI"));
}

// A file that cannot be opened reads as empty text.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The stream is a temporary, closed at the end of its statement, so the text is on disk and the
// file time set before the caller goes on.
void WriteFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Each case paints a picture chosen to bring out one kind of QOI op, encodes it and lets SDL_image
// decode it, so the writer is checked against an independent reader.
TEST(QoiWriter, SdlImageReadsBackEveryPixel) {
    // A fixed seed gives the same noise on each run.
    std::mt19937 random(7);
    struct Case {
        const char* name;
        int w, h;
        std::function<uint32_t(int x, int y)> rgba;  // 0xRRGGBBAA
    } cases[] = {
        {"one pixel", 1, 1, [](int, int) { return 0x11223344u; }},
        {"a flat colour: runs longer than one op holds", 300, 7, [](int, int) { return 0xff8800ffu; }},
        {"the start colour itself", 5, 5, [](int, int) { return 0x000000ffu; }},
        {"small steps: diff ops", 64, 3, [](int x, int y) { return uint32_t((x + y) & 0xff) << 24 | 0x4080ffu; }},
        {"steps that need luma or full colours", 64, 4,
         [](int x, int y) {
             // One step to the right adds 3 to red and 9 to green, more than the -2 to 1 a diff op
             // can carry.
             return uint32_t(x * 3 % 256) << 24 | uint32_t(x * 9 % 256) << 16 | uint32_t(y * 40) << 8 | 0xffu;
         }},
        {"a few colours again and again: index ops", 97, 5,
         [](int x, int y) {
             // Along a row the index goes 0, 3, 2, 1 and round again, so neighbours always differ,
             // which rules out runs, while each colour was seen shortly before.
             return std::vector<uint32_t>{0xff0000ffu, 0x00ff00ffu, 0x0000ff80u, 0xffffff00u}[(x * 7 + y) % 4];
         }},
        {"noise with alpha", 33, 17, [&](int, int) { return uint32_t(random()); }},
        {"alpha changing alone", 40, 2, [](int x, int) { return 0x336699u << 8 | uint32_t(x * 6); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface picture(SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_RGBA32));
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                uint32_t v = c.rgba(x, y);
                auto* p = static_cast<uint8_t*>(picture->pixels) + y * picture->pitch + 4 * x;
                // Writes the bytes by hand, so the layout does not depend on byte order:
                // 0x11223344 becomes 11, 22, 33, 44.
                p[0] = uint8_t(v >> 24), p[1] = uint8_t(v >> 16), p[2] = uint8_t(v >> 8), p[3] = uint8_t(v);
            }
        std::string qoi = cook::EncodeQoi(picture.get());
        Surface back = DecodeQoi(qoi);
        // Has to stop here on null, because the lines below read through `back`.
        ASSERT_NE(back, nullptr) << IMG_GetError();
        EXPECT_EQ(back->w, c.w);
        EXPECT_EQ(back->h, c.h);
        EXPECT_EQ(RgbaBytes(back.get()), RgbaBytes(picture.get()));
    }
}

// Gives each test an empty folder of its own with a source and a cooked root in it, and removes it
// afterwards.
struct CookTest : ::testing::Test {
    // `dir` must stay declared before `source` and `cooked`, which are built from it in order of
    // declaration.
    fs::path dir = fs::temp_directory_path() / ("cc-cook-" + std::to_string(::getpid()));
    fs::path source = dir / "Resources", cooked = dir / "cooked";
    // SDL keeps the reason of a failed load per thread until it quits.
    CookTest() {
        // Starts no subsystem; it only pairs with the SDL_Quit in the destructor.
        SDL_Init(0);
        fs::remove_all(dir);
    }
    ~CookTest() override {
        fs::remove_all(dir);
        SDL_Quit();
    }
    // A picture of 12 by 8 pixels filled with one colour, which may carry alpha as in #00ff0080.
    static std::string Svg(const char* colour) {
        return std::string(
                   "<svg xmlns='http://www.w3.org/2000/svg' width='12' height='8'><rect width='12' height='8' fill='") +
               colour + "'/></svg>";
    }
    // Moves a file's time back, as if it had been written a minute ago.
    static void Age(const fs::path& file) {
        // Cooking goes by file times, so this makes an output older than its source without the
        // test having to wait.
        fs::last_write_time(file, fs::last_write_time(file) - std::chrono::minutes(1));
    }
};

TEST_F(CookTest, EverySvgBecomesTheSamePixelsInQoiWithItsSettingsBeside) {
    WriteFile(source / "Sprites/A.svg", Svg("#ff0000"));
    WriteFile(source / "Sprites/Sub/B.svg", Svg("#00ff0080"));
    WriteFile(source / "Sprites/Sub/B.sprite.json", R"({"pivot": [0.5, 0]})");
    WriteFile(source / "Levels/Level_1.json", "{}");
    cook::CookReport report = cook::CookPictures(source, cooked);
    EXPECT_TRUE(report.problems.empty());
    // Two pictures and one settings file: copied settings count as cooked too.
    EXPECT_EQ(report.cooked, 3);
    for (const char* name : {"Sprites/A", "Sprites/Sub/B"}) {
        SCOPED_TRACE(name);
        // The expected pixels come from loading the SVG directly, so the test asks for the same
        // picture and not for fixed colours.
        Surface svg(IMG_Load((source / (std::string(name) + ".svg")).c_str()));
        Surface qoi = DecodeQoi(ReadFile(cooked / (std::string(name) + ".qoi")));
        ASSERT_NE(qoi, nullptr);
        EXPECT_EQ(RgbaBytes(qoi.get()), RgbaBytes(svg.get()));
    }
    EXPECT_EQ(ReadFile(cooked / "Sprites/Sub/B.sprite.json"), R"({"pivot": [0.5, 0]})");
    EXPECT_FALSE(fs::exists(cooked / "Levels")) << "only pictures are cooked";
}

TEST_F(CookTest, OnlyWhatChangedIsCookedAgainAndWhatIsGoneIsRemoved) {
    WriteFile(source / "A.svg", Svg("#ff0000"));
    WriteFile(source / "B.svg", Svg("#0000ff"));
    WriteFile(source / "B.sprite.json", "{}");
    ASSERT_EQ(cook::CookPictures(source, cooked).cooked, 3);
    cook::CookReport again = cook::CookPictures(source, cooked);
    EXPECT_EQ(again.cooked, 0);
    // Only the two pictures count as current; settings that are up to date are not counted.
    EXPECT_EQ(again.current, 2);

    Age(cooked / "A.qoi");  // A's source is now newer than its output
    WriteFile(cooked / "Old.qoi", "left over");
    WriteFile(cooked / "C.qoi.part", "cut short");
    // B.sprite.json stays in the source, yet its cooked copy must go, because settings are only
    // looked for beside an SVG.
    fs::remove(source / "B.svg");
    cook::CookReport changed = cook::CookPictures(source, cooked);
    EXPECT_EQ(changed.cooked, 1);
    EXPECT_EQ(changed.removed, 4) << "B's picture and settings, the left-over picture, the half-written file";
    EXPECT_TRUE(fs::exists(cooked / "A.qoi"));
    EXPECT_FALSE(fs::exists(cooked / "B.qoi"));
    EXPECT_FALSE(fs::exists(cooked / "B.sprite.json"));

    // A newer cooking program makes everything again.
    EXPECT_EQ(cook::CookPictures(source, cooked, fs::file_time_type::clock::now() + std::chrono::hours(1)).cooked, 1);
}

TEST_F(CookTest, ABrokenPictureIsNamedAndLeavesNoOutput) {
    WriteFile(source / "Good.svg", Svg("#ff0000"));
    WriteFile(source / "Broken.svg", "not a picture at all");
    WriteFile(cooked / "Broken.qoi", "from an earlier, good version");
    // Without this the output would be newer than its source and count as current, and the broken
    // picture would not be read at all.
    Age(cooked / "Broken.qoi");  // the picture was broken after that
    cook::CookReport report = cook::CookPictures(source, cooked);
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_NE(report.problems[0].find("Broken.svg': "), std::string::npos) << report.problems[0];
    EXPECT_TRUE(fs::exists(cooked / "Good.qoi"));
    EXPECT_FALSE(fs::exists(cooked / "Broken.qoi")) << "the game falls back to the SVG, which says what is wrong";
}

TEST_F(CookTest, APictureTheGameWouldRefuseIsNamedBeforeItIsRasterised) {
    struct Case {
        const char* file;
        std::string text, says;
    } cases[] = {
        {"Bomb.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='100000' height='100000'/>",
         "Bomb.svg': declares 100000 x 100000 pixels, more than a picture may have"},
        {"Torn.svg", Svg("#ff0000").substr(0, 80), "Torn.svg': is not a whole SVG document: "},
        {"Shapeless.svg", "<svg xmlns='http://www.w3.org/2000/svg'><rect width='4' height='4'/></svg>",
         "Shapeless.svg': declares no size"},
    };
    // Torn.svg is cut after 80 characters, inside the rect tag, so the svg element is never
    // closed.
    for (auto& c : cases) WriteFile(source / c.file, c.text);
    WriteFile(source / "Good.svg", Svg("#ff0000"));
    cook::CookReport report = cook::CookPictures(source, cooked);
    // The good picture is still written, so three refusals do not stop the run.
    EXPECT_EQ(report.cooked, 1);
    ASSERT_EQ(report.problems.size(), std::size(cases));
    for (auto& c : cases) {
        bool named = false;
        // Looks through all the problems for each text, so the order in which they are reported
        // does not matter.
        for (auto& problem : report.problems) named = named || problem.find(c.says) != std::string::npos;
        EXPECT_TRUE(named) << "no problem says " << c.says;
        EXPECT_FALSE(fs::exists(cooked / fs::path(c.file).replace_extension(".qoi"))) << c.file;
    }
}

}  // namespace
