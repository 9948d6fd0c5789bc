// A lost level shows the picture of how it was lost; a rewarded refill raises the mistake limit
// of the running level only.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

#include "tests/acceptance/game_run.h"

namespace acceptance {
namespace {

const std::vector<std::string> kLoseRoots = {"--resources", Resources("lose").string(), "--resources",
                                             Resources("arena").string()};

std::vector<std::string> With(std::vector<std::string> args) {
    args.insert(args.end(), kLoseRoots.begin(), kLoseRoots.end());
    return args;
}

SDL_Surface* LoadRgba(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    EXPECT_NE(loaded, nullptr) << file << ": " << IMG_GetError();
    if (!loaded) return nullptr;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return s;
}

const Uint8* Pixel(const SDL_Surface* s, int x, int y) {
    return static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
}

// How far a rectangle of a screenshot is from a picture drawn into it: the mean colour
// difference over the picture's opaque pixels (0 is a perfect match).
double Mismatch(const std::filesystem::path& screenshot, const std::filesystem::path& picture, SDL_Rect rect) {
    SDL_Surface* shot = LoadRgba(screenshot);
    SDL_Surface* art = LoadRgba(picture);
    double total = 1e9;
    if (shot && art) {
        SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, rect.w, rect.h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_SetSurfaceBlendMode(art, SDL_BLENDMODE_NONE);
        SDL_BlitScaled(art, nullptr, scaled, nullptr);
        double sum = 0;
        int count = 0;
        for (int y = 0; y < rect.h; ++y)
            for (int x = 0; x < rect.w; ++x) {
                const Uint8* a = Pixel(scaled, x, y);
                if (a[3] < 230) continue;
                const Uint8* b = Pixel(shot, rect.x + x, rect.y + y);
                for (int c = 0; c < 3; ++c) sum += std::abs(int(a[c]) - int(b[c]));
                ++count;
            }
        SDL_FreeSurface(scaled);
        total = count ? sum / count : 1e9;
    }
    if (shot) SDL_FreeSurface(shot);
    if (art) SDL_FreeSurface(art);
    return total;
}

TEST(FailureTest, EachFailureShowsItsPicture) {
    // Two wrong captures lose by mistakes; after the restart, doing nothing loses by time.
    const std::string script = R"(wait 0.5
click Button-StartGame
wait 0.3
click Button-SuccessCondition
wait 0.2
click Button-Capture
wait 0.6
click Button-Capture
wait 0.8
screenshot {dir}/mistakes.png
click Button-RestartGame
wait 0.3
click Button-SuccessCondition
wait 4.5
screenshot {dir}/time.png
quit
)";
    GameRun run = RunGame("failures", script, With({"--seed", "4"}));
    EXPECT_EQ(run.LevelStory(), std::vector<std::string>({"enter 1", "FAILURE 1", "exit 1", "enter 1", "FAILURE 1"}));
    auto mistakes = run.Messages("LevelMistakeCount");
    ASSERT_FALSE(mistakes.empty());
    EXPECT_LE(run.FrameOf("msg", "name", "LevelMistakeCount", 2), run.FrameOf("level", "state", "FAILURE"))
        << "the first failure is the second mistake";

    // The failure pictures share one place on the screen: 300 x 197 at (-210, 122) from the
    // centre of the 1920 x 1080 canvas, a quarter of that at 480 x 270.
    const SDL_Rect place{240 - 210 / 4 - 37, 135 - 122 / 4 - 24, 75, 49};
    const auto pictures = std::filesystem::path(CC_SOURCE_DIR) / "assets/Resources/Sprites/Pictures";
    const auto mistakesPicture = pictures / "failure_mistakes.svg", timePicture = pictures / "failure_time.svg";
    EXPECT_LT(Mismatch(run.dir / "mistakes.png", mistakesPicture, place),
              Mismatch(run.dir / "mistakes.png", timePicture, place))
        << "a failure by mistakes shows Image-Failure1";
    EXPECT_LT(Mismatch(run.dir / "time.png", timePicture, place),
              Mismatch(run.dir / "time.png", mistakesPicture, place))
        << "a failure by time shows Image-Failure2";
}

struct RefillCase {
    const char* what;
    std::vector<std::string> args;
    std::string watch;  // the script lines that get the reward
};

TEST(FailureTest, ARewardedRefillRaisesTheLimitUntilTheLevelIsEnteredAgain) {
    const RefillCase cases[] = {
        {"granted at once without advertisements", {}, "click Button-WatchAd\nwait 0.2\n"},
        {"watched through the host",
         {"--ads", "--host", "scripted"},
         "click Button-WatchAd\nwait 0.2\nclick Button_Yes\nwait 0.2\nhost ReceiveRewardFromAndroid Reward\nwait "
         "0.2\n"},
    };
    int n = 0;
    for (const RefillCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string captures;
        for (int i = 0; i < 5; ++i) captures += "click Button-Capture\nwait 0.5\n";
        const std::string script =
            "wait 0.5\nclick Button-StartGame\nwait 0.3\nclick Button-SuccessCondition\nwait 0.2\n" + c.watch +
            captures +
            "click Button-RestartGame\nwait 0.3\nclick Button-SuccessCondition\nwait 0.2\n"
            "click Button-Capture\nwait 0.5\nclick Button-Capture\nwait 0.5\nquit\n";
        GameRun run = RunGame("refill-" + std::to_string(n++), script, With(c.args));
        std::vector<std::string> counts;
        for (const auto& m : run.Messages("LevelMistakeCount"))
            counts.push_back(std::to_string(m["args"][0].get<int>()) + "/" + std::to_string(m["args"][1].get<int>()));
        // Entered at 0/2; raised to 5 (the text only); five mistakes to lose; left (0/5); entered
        // again at the authored 0/2, and two mistakes lose.
        EXPECT_EQ(counts,
                  std::vector<std::string>({"0/2", "1/5", "2/5", "3/5", "4/5", "5/5", "0/5", "0/2", "1/2", "2/2"}));
        EXPECT_EQ(run.LevelStory(),
                  std::vector<std::string>({"enter 1", "FAILURE 1", "exit 1", "enter 1", "FAILURE 1"}));
    }
}

}  // namespace
}  // namespace acceptance
