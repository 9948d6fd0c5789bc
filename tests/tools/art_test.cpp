// The authored pictures and sounds under assets/Resources: every SVG that tools/make_art.py writes
// must load through SDL2_image at the size the game lays it out with and draw something, and the
// sounds must be the small mono clips the audio code expects.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Checks the asset files directly, without starting the game. Pictures are decoded to one RGBA
// layout so that their alpha bytes can be sampled for blank drawings and holes in backgrounds,
// while sounds are decoded to samples and measured for format, length and peak. Other checks only
// ask whether the files of a fixed set of names exist. All paths start from the source tree's
// resource folder below, so the tests do not depend on the working directory.
const fs::path kResources = fs::path(CC_SOURCE_DIR) / "assets" / "Resources";

// SDL surfaces must be released by SDL_FreeSurface, not delete; unique_ptr skips this call for a
// null pointer.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Returns null when either loading or conversion fails. RGBA32 fixes the byte order in memory on
// any machine, which AlphaAt relies on; the surface as loaded is freed on return.
Surface LoadRgba(const fs::path& file) {
    Surface loaded(IMG_Load(file.c_str()));
    if (!loaded) return nullptr;
    return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

Uint8 AlphaAt(const SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    // Four bytes a pixel with alpha last. Rows are stepped by pitch, which counts bytes and may
    // include padding; x and y are not checked against the size.
    return row[x * 4 + 3];
}

// Looks at every second pixel of every second row, and any alpha above 0 counts as covered.
double CoveredFraction(const SDL_Surface* s) {
    long covered = 0;
    for (int y = 0; y < s->h; y += 2)
        for (int x = 0; x < s->w; x += 2) covered += AlphaAt(s, x, y) > 0;
    // Halves are rounded up to match the loops: a width of 5 samples x = 0, 2 and 4, which is (5 +
    // 1) / 2 = 3.
    return double(covered) / (double((s->w + 1) / 2) * ((s->h + 1) / 2));
}

std::vector<fs::path> AllSvgs() {
    std::vector<fs::path> files;
    // The iterator throws if the folder is missing, so an empty result means that it exists but
    // holds no SVG.
    for (const auto& entry : fs::recursive_directory_iterator(kResources / "Sprites"))
        if (entry.is_regular_file() && entry.path().extension() == ".svg") files.push_back(entry.path());
    return files;
}

// Sizes shared by a whole folder: the game places these by their pixel size.
struct FolderSize {
    // A path prefix relative to kResources; the closing slash keeps it from matching a longer
    // folder name.
    const char* folder;
    int width, height;
};
constexpr FolderSize kFolderSizes[] = {
    {"Sprites/Girls/", 200, 300},
    {"Sprites/Box/", 260, 420},
    {"Sprites/Backgrounds/", 3840, 1080},
};

TEST(Art, EverySvgLoadsAndDrawsSomething) {
    const auto files = AllSvgs();
    ASSERT_FALSE(files.empty()) << "no pictures under " << kResources / "Sprites";
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        Surface s = LoadRgba(file);
        ASSERT_TRUE(s) << IMG_GetError();
        EXPECT_GT(s->w, 0);
        EXPECT_GT(s->h, 0);
        // A shape the loader cannot parse is dropped silently, leaving a blank picture.
        EXPECT_GT(CoveredFraction(s.get()), 0.03);
        // The generic form has forward slashes on every platform, as the prefixes in kFolderSizes
        // do.
        const std::string rel = fs::relative(file, kResources).generic_string();
        for (const auto& f : kFolderSizes) {
            // rfind from position 0 can match only at the start, so this skips folders the picture
            // is not in. A picture in none of them needs no particular size.
            if (rel.rfind(f.folder, 0) != 0) continue;
            EXPECT_EQ(s->w, f.width);
            EXPECT_EQ(s->h, f.height);
        }
    }
}

TEST(Art, BackgroundsCoverTheWholeField) {
    int count = 0;
    // Every entry is loaded whatever its extension, so a stray file that is no picture fails the
    // test.
    for (const auto& entry : fs::directory_iterator(kResources / "Sprites/Backgrounds")) {
        const fs::path& file = entry.path();
        SCOPED_TRACE(file.string());
        ++count;
        Surface s = LoadRgba(file);
        ASSERT_TRUE(s) << IMG_GetError();
        // The four corners and the centre must be fully opaque; the last column and row are w - 1
        // and h - 1.
        for (auto [x, y] : {std::pair{0, 0}, {s->w - 1, 0}, {0, s->h - 1}, {s->w - 1, s->h - 1}, {s->w / 2, s->h / 2}})
            EXPECT_EQ(AlphaAt(s.get(), x, y), 255) << "at " << x << "," << y;
    }
    EXPECT_GE(count, 6) << "one background per level theme";
}

TEST(Art, EveryGirlTypeHasWalkingFramesAndACapturedPose) {
    // These are folder names, and each must hold three frames. Only existence is checked here, as
    // loading is covered by the test over all SVGs.
    for (const char* type : {"ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX", "SEVEN", "EIGHT"}) {
        const fs::path dir = kResources / "Sprites/Girls" / type;
        for (const char* frame : {"walk_0", "walk_1", "captured"})
            EXPECT_TRUE(fs::exists(dir / (std::string(frame) + ".svg"))) << dir / frame;
    }
    for (const char* frame : {"closed", "open_0", "open_1"})
        EXPECT_TRUE(fs::exists(kResources / "Sprites/Box" / (std::string(frame) + ".svg"))) << frame;
}

TEST(Sounds, AreSmallMonoClipsTheMixerReads) {
    for (const char* name : {"Background", "Captured", "Mistake", "Walk", "Click"}) {
        const fs::path file = kResources / "Musics" / (std::string(name) + ".wav");
        SCOPED_TRACE(file.string());
        SDL_AudioSpec audio{};
        Uint8* data = nullptr;
        Uint32 bytes = 0;
        ASSERT_TRUE(SDL_LoadWAV(file.c_str(), &audio, &data, &bytes)) << SDL_GetError();
        EXPECT_EQ(audio.freq, 22050);
        EXPECT_EQ(audio.channels, 1);
        EXPECT_EQ(audio.format, AUDIO_S16LSB);
        const auto* samples = reinterpret_cast<const Sint16*>(data);
        int peak = 0;
        // Two bytes make one sample. Widening to int first lets -32768 give a peak of 32768, which
        // 16 bits cannot hold.
        for (Uint32 i = 0; i < bytes / 2; ++i) peak = std::max(peak, std::abs(int(samples[i])));
        // The samples are gone after this; the checks below use only the byte count and the peak.
        SDL_FreeWAV(data);
        // 1000 bytes are 500 samples, about 23 ms at 22050 Hz.
        EXPECT_GT(bytes, 1000u);
        EXPECT_GT(peak, 3000) << "the clip is silent";
    }
}

}  // namespace
