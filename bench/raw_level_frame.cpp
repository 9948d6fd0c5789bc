// The game's level-1 frame drawn by hand with plain SDL2 calls and no engine: the baseline the
// whole game's frame is measured against. It loads the cooked pictures the game draws in level 1
// and the bundled font, and each frame draws what the level shows: the camera's clear colour, the
// background, the three cabinets (the player's one open), girls walking along the two paths with
// their walk cycle, and the HUD — the top band, the day card, the time and target bars with their
// icons, the time text (rendered anew every frame, as a hand-written program would), "n/N", the
// mistakes, the advert button, the task and pause buttons, the cabinet dots and the three control
// buttons (the capture button dimmed). Positions are those of the game at 1920x1080.
//
//   bench_raw_level_frame [--cooked DIR] [--font FILE] [--frames N] [--size WxH] [--window]
//                         [--screenshot FILE.png]
// Headless by default: a software renderer on an off-screen surface. --window opens a window
// drawn by SDL's software renderer with framebuffer acceleration off. --size scales the frame.
// Prints one JSON line: ms_per_frame, startup_ms (start to the first presented frame),
// peak_rss_kb.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Fail(const std::string& what, const char* why) {
    std::fprintf(stderr, "raw_level_frame: %s: %s\n", what.c_str(), why);
    std::exit(1);
}

struct Picture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
};

// The folder of the running program, with a trailing slash.
std::string ProgramDir() {
    char* base = SDL_GetBasePath();
    std::string dir = base ? base : "./";
    SDL_free(base);
    return dir;
}

// A picture at the size it is drawn (its own size when w and h are 0), scaled once here rather
// than on every copy, as a careful hand-written program does; an opaque one copies without
// blending.
Picture Load(SDL_Renderer* r, const std::string& root, const char* name, int w = 0, int h = 0, bool opaque = false) {
    std::string file = root + "/Sprites/" + name + ".qoi";
    SDL_Surface* s = IMG_Load(file.c_str());
    if (!s) Fail(file, IMG_GetError());
    // In the target's format: a copy between different formats takes SDL's slow converting path.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!converted) Fail(file, SDL_GetError());
    s = converted;
    if (w > 0 && h > 0 && (w != s->w || h != s->h)) {
        SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
        if (!sized || SDL_BlitScaled(s, nullptr, sized, nullptr) != 0) Fail(file, SDL_GetError());
        SDL_FreeSurface(s);
        s = sized;
    }
    Picture p{SDL_CreateTextureFromSurface(r, s), s->w, s->h};
    SDL_FreeSurface(s);
    if (!p.texture) Fail(file, SDL_GetError());
    if (opaque) SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_NONE);
    return p;
}

Picture RenderText(SDL_Renderer* r, TTF_Font* font, const char* text, SDL_Color color) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text, color);
    if (!s) Fail(text, TTF_GetError());
    Picture p{SDL_CreateTextureFromSurface(r, s), s->w, s->h};
    SDL_FreeSurface(s);
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    auto start = Clock::now();
    std::string dir = ProgramDir();
    std::string cooked = dir + "../cooked/Resources", font = dir + "../fonts/GameSans.ttf";
    long frames = 300;
    int width = 1920, height = 1080;
    bool window = false;
    const char* screenshot = nullptr;
    for (int i = 1; i < argc; ++i) {
        bool value = i + 1 < argc;
        if (!std::strcmp(argv[i], "--window")) window = true;
        else if (value && !std::strcmp(argv[i], "--cooked")) cooked = argv[++i];
        else if (value && !std::strcmp(argv[i], "--font")) font = argv[++i];
        else if (value && !std::strcmp(argv[i], "--screenshot")) screenshot = argv[++i];
        else if (value && !std::strcmp(argv[i], "--frames")) frames = std::strtol(argv[++i], nullptr, 10);
        else if (value && !std::strcmp(argv[i], "--size")) {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2) width = 0;
        } else frames = 0;
    }
    if (frames < 1 || width < 16 || height < 16 || width > 8192 || height > 8192) {
        std::fprintf(stderr,
                     "usage: bench_raw_level_frame [--cooked DIR] [--font FILE] [--frames N] [--size WxH] [--window] "
                     "[--screenshot FILE.png]\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) Fail("SDL_Init", SDL_GetError());
    if (TTF_Init() != 0) Fail("TTF_Init", TTF_GetError());
    SDL_Window* win = nullptr;
    SDL_Surface* target = nullptr;
    SDL_Renderer* r = nullptr;
    if (window) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        win = SDL_CreateWindow("raw level frame", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, 0);
        if (!win) Fail("SDL_CreateWindow", SDL_GetError());
        r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    } else {
        target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!target) Fail("SDL_CreateRGBSurfaceWithFormat", SDL_GetError());
        r = SDL_CreateSoftwareRenderer(target);
    }
    if (!r) Fail("renderer", SDL_GetError());
    // The frame is laid out for 1920x1080; another size scales it.
    SDL_RenderSetScale(r, float(width) / 1920.0f, float(height) / 1080.0f);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);

    Picture background = Load(r, cooked, "Backgrounds/level_1", 0, 0, true);
    Picture closed = Load(r, cooked, "Box/closed"), open = Load(r, cooked, "Box/open_1");
    const char* girlTypes[] = {"ONE", "SEVEN", "EIGHT", "THREE"};
    Picture walk[4][4];
    for (int g = 0; g < 4; ++g)
        for (int f = 0; f < 4; ++f)
            walk[g][f] = Load(r, cooked, ("Girls/" + std::string(girlTypes[g]) + "/walk_" + std::to_string(f)).c_str());
    Picture hudTop = Load(r, cooked, "UI/hud_top"), dayFrame = Load(r, cooked, "UI/day_frame", 150, 150);
    Picture day = Load(r, cooked, "Pictures/day_1", 124, 124), barBack = Load(r, cooked, "UI/bar_background", 360, 40);
    Picture barTime = Load(r, cooked, "UI/bar_time", 360, 40), barTask = Load(r, cooked, "UI/bar_task", 360, 40);
    Picture clock = Load(r, cooked, "UI/icon_clock", 60, 60), targetIcon = Load(r, cooked, "UI/icon_target", 60, 60);
    Picture mistake = Load(r, cooked, "UI/icon_mistake", 70, 70),
            watchAd = Load(r, cooked, "UI/button_watch_ad", 240, 75);
    Picture taskButton = Load(r, cooked, "UI/button_task", 120, 120),
            pause = Load(r, cooked, "UI/button_pause", 120, 120);
    Picture dot = Load(r, cooked, "UI/strip_dot", 38, 38), left = Load(r, cooked, "UI/button_left", 170, 170);
    Picture right = Load(r, cooked, "UI/button_right", 170, 170),
            capture = Load(r, cooked, "UI/button_capture", 230, 230);
    TTF_Font* font34 = TTF_OpenFont(font.c_str(), 34);
    TTF_Font* font36 = TTF_OpenFont(font.c_str(), 36);
    TTF_Font* font24 = TTF_OpenFont(font.c_str(), 24);
    if (!font34 || !font36 || !font24) Fail(font, TTF_GetError());
    const SDL_Color ink{0x4A, 0x33, 0x47, 255}, white{255, 255, 255, 255};
    Picture found = RenderText(r, font34, "1/3", ink), mistakes = RenderText(r, font36, "0/3", ink);
    Picture advert = RenderText(r, font24, "看广告+3", white);

    auto copy = [&](const Picture& p, SDL_Rect dst, const SDL_Rect* src = nullptr,
                    SDL_RendererFlip flip = SDL_FLIP_NONE) {
        if (flip == SDL_FLIP_NONE) SDL_RenderCopy(r, p.texture, src, &dst);
        else SDL_RenderCopyEx(r, p.texture, src, &dst, 0.0, nullptr, flip);
    };
    auto text = [&](const Picture& p, int x, int centreY) { copy(p, {x, centreY - p.h / 2, p.w, p.h}); };

    auto frame = [&](long n) {
        SDL_SetRenderDrawColor(r, 0x4A, 0x33, 0x47, 255);
        SDL_RenderClear(r);
        copy(background, {-1810, 0, background.w, background.h});
        copy(closed, {1580, 385, 260, 420});
        copy(open, {1580, 385, 260, 420});
        // Four girls walk the two paths, two each way, wrapping round the screen.
        for (int g = 0; g < 4; ++g) {
            bool rightwards = g % 2 == 0;
            long x = (n * 4 + g * 530) % 2320 - 200;
            if (!rightwards) x = 1920 - x - 200;
            copy(walk[g][(n / 8 + g) % 4], {int(x), 620 + (g / 2) * 100, 200, 300}, nullptr,
                 rightwards ? SDL_FLIP_NONE : SDL_FLIP_HORIZONTAL);
        }
        // HUD.
        copy(hudTop, {0, 0, 1920, 170});
        copy(dayFrame, {20, 10, 150, 150});
        copy(day, {33, 23, 124, 124});
        double left90 = 90.0 - double(n % 5400) / 60.0;
        float timeShare = float(left90 / 90.0);
        copy(barBack, {260, 30, 360, 40});
        SDL_Rect timePart{0, 0, int(360 * timeShare), 40};
        SDL_SetTextureColorMod(barTime.texture, 51, 204, 77);
        copy(barTime, {260, 30, int(360 * timeShare), 40}, &timePart);
        copy(clock, {190, 20, 60, 60});
        copy(barBack, {260, 100, 360, 40});
        SDL_Rect taskPart{0, 0, 120, 40};
        SDL_SetTextureColorMod(barTask.texture, 51, 204, 77);
        copy(barTask, {260, 100, 120, 40}, &taskPart);
        copy(targetIcon, {190, 90, 60, 60});
        char seconds[16];
        std::snprintf(seconds, sizeof seconds, "%ds", int(left90 + 0.999));
        Picture timer = RenderText(r, font34, seconds, ink);
        text(timer, 630, 50);
        SDL_DestroyTexture(timer.texture);
        text(found, 630, 120);
        copy(mistake, {1390, 18, 70, 70});
        text(mistakes, 1470, 53);
        copy(watchAd, {1380, 95, 240, 75});
        text(advert, 1483, 132);
        copy(taskButton, {1640, 25, 120, 120});
        copy(pause, {1775, 25, 120, 120});
        for (int i = 0; i < 3; ++i) {
            bool current = i == 2;
            SDL_SetTextureColorMod(dot.texture, 255, current ? 122 : 255, current ? 107 : 255);
            SDL_SetTextureAlphaMod(dot.texture, current ? 255 : 140);
            copy(dot, {889 + i * 52, 1000, 38, 38});
        }
        copy(left, {30, 880, 170, 170});
        copy(right, {230, 880, 170, 170});
        SDL_SetTextureColorMod(capture.texture, 199, 199, 199);
        SDL_SetTextureAlphaMod(capture.texture, 128);
        copy(capture, {1660, 820, 230, 230});
        SDL_RenderPresent(r);
    };

    frame(1);
    double startupMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    auto t0 = Clock::now();
    for (long n = 2; n <= frames + 1; ++n) {
        if (window) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
            }
        }
        frame(n);
    }
    double perFrame = std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / double(frames);
    // The last frame, headless only (a window's pixels are not ours to read back).
    if (screenshot && target && IMG_SavePNG(target, screenshot) != 0) Fail(screenshot, IMG_GetError());
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("{\"ms_per_frame\": %.4f, \"startup_ms\": %.2f, \"peak_rss_kb\": %ld}\n", perFrame, startupMs,
                usage.ru_maxrss);
    TTF_CloseFont(font34);
    TTF_CloseFont(font36);
    TTF_CloseFont(font24);
    SDL_DestroyRenderer(r);
    if (target) SDL_FreeSurface(target);
    if (win) SDL_DestroyWindow(win);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
