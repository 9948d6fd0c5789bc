// The baseline for the render benchmark: the demo frame drawn with plain SDL_Renderer calls and
// no engine — a 1920×1080 software-rendered surface, the same pictures, the same HUD, the timer
// text rendered anew every frame as a hand-written SDL program would.
//
//   bench_raw_sdl_frame --font FILE [--frames N]
// Prints one JSON line: ms_per_frame, startup_ms (start to the first finished frame), peak_rss_kb.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/engine/render/demo_art.h"

namespace {

using Clock = std::chrono::steady_clock;

// Rasterises the SVG text into a texture the caller must destroy; a picture that will not load
// ends the program. The stream reads the string's own memory rather than a copy, so the string has
// to live through the call, and the 1 makes the loader close the stream.
SDL_Texture* Load(SDL_Renderer* r, const std::string& svg) {
    SDL_Surface* s = IMG_LoadTyped_RW(SDL_RWFromConstMem(svg.data(), int(svg.size())), 1, "SVG");
    if (!s) {
        std::fprintf(stderr, "raw_sdl_frame: %s\n", IMG_GetError());
        std::exit(1);
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    return t;
}

// Draws white text into a new texture owned by the caller. The size goes out through w and h, read
// before the surface is freed, because callers need it to centre the text.
SDL_Texture* RenderText(SDL_Renderer* r, TTF_Font* font, const char* text, int& w, int& h) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255});
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    w = s->w;
    h = s->h;
    SDL_FreeSurface(s);
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    // Taken before argument parsing, so startup_ms covers SDL start-up, picture and font loading,
    // and the first frame.
    auto start = Clock::now();
    const char* fontFile = nullptr;
    long frames = 300;
    // Arguments are read in pairs: an unknown pair is skipped, and a last argument without a value
    // is ignored, so a lone "--frames" at the end leaves 300.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--font")) fontFile = argv[i + 1];
        else if (!std::strcmp(argv[i], "--frames")) frames = std::strtol(argv[i + 1], nullptr, 10);
    }
    if (!fontFile || frames < 1) {
        std::fprintf(stderr, "usage: bench_raw_sdl_frame --font FILE [--frames N]\n");
        return 2;
    }
    SDL_Init(SDL_INIT_VIDEO);
    TTF_Init();
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
    // The renderer draws straight into the target's pixels, so the surface must outlive it.
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    // Fills ignore alpha by default; the bars' backs, at alpha 204, need blending to let the
    // background through.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_Texture* background = Load(r, demo::BackgroundSvg());
    SDL_Texture* character = Load(r, demo::CharacterSvg());
    SDL_Texture* cabinet = Load(r, demo::CabinetSvg());
    SDL_Texture* icon = Load(r, demo::IconSvg());
    SDL_Texture* face = Load(r, demo::ButtonSvg());
    TTF_Font* small = TTF_OpenFont(fontFile, 32);
    TTF_Font* large = TTF_OpenFont(fontFile, 40);
    if (!small || !large) {
        std::fprintf(stderr, "raw_sdl_frame: %s\n", TTF_GetError());
        return 1;
    }
    int lw, lh, cw, ch;
    SDL_Texture* level = RenderText(r, small, "第 1 关  捉住红衣女孩", lw, lh);
    SDL_Texture* counts = RenderText(r, small, "正确 0/5  错误 0/3", cw, ch);

    auto frame = [&](long n) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_Rect src{960, 0, 1920, 1080};
        SDL_RenderCopy(r, background, &src, nullptr);
        SDL_Rect box{860, 610, 200, 300};
        SDL_RenderCopy(r, cabinet, nullptr, &box);
        for (int i = 0; i < 8; ++i) {
            // Centres run from 260 to 1660 in steps of 200: i = 0 gives a left edge of 960 - 700 -
            // 60 = 200, i = 7 gives 1600.
            SDL_Rect g{960 + (-7 + i * 2) * 100 - 60, 800 - 120, 120, 240};
            SDL_RenderCopyEx(r, character, nullptr, &g, 0.0, nullptr, SDL_FLIP_HORIZONTAL);
        }
        for (int i = 0; i < 2; ++i) {
            SDL_Rect bar{560, 26 + i * 40, 800, 28};
            SDL_SetRenderDrawColor(r, 26, 26, 26, 204);
            SDL_RenderFillRect(r, &bar);
            // The same rectangle, narrowed after the full-width back is drawn. The first bar grows
            // with n and restarts every 600 frames (n = 300 gives 400 pixels); the second stays at
            // half.
            bar.w = i == 0 ? int(800 * float(n % 600) / 600.0f) : 400;
            SDL_SetRenderDrawColor(r, i == 0 ? 77 : 230, i == 0 ? 204 : 179, i == 0 ? 102 : 51, 255);
            SDL_RenderFillRect(r, &bar);
        }
        SDL_Rect lt{240 - lw / 2, 50 - lh / 2, lw, lh}, ct{1680 - cw / 2, 50 - ch / 2, cw, ch};
        SDL_RenderCopy(r, level, nullptr, &lt);
        SDL_RenderCopy(r, counts, nullptr, &ct);
        char timer[16];
        // Counts 60 frames as a second: n = 90 shows "1.50". The wrap at 6000 keeps the text to
        // "99.98" at most.
        std::snprintf(timer, sizeof timer, "%.2f", double(n % 6000) / 60.0);
        int tw, th;
        SDL_Texture* t = RenderText(r, large, timer, tw, th);
        SDL_Rect tr{960 - tw / 2, 130 - th / 2, tw, th};
        SDL_RenderCopy(r, t, nullptr, &tr);
        // A new texture is made every frame, so without this memory would grow with the frame
        // count and distort peak_rss_kb.
        SDL_DestroyTexture(t);
        SDL_Rect ic{22, 92, 96, 96};
        SDL_RenderCopy(r, icon, nullptr, &ic);
        const SDL_Rect buttons[] = {{60, 860, 160, 160},
                                    {260, 860, 160, 160},
                                    {1640, 840, 160, 160},
                                    {1760, 140, 160, 160},
                                    {1620, 140, 160, 160}};
        for (const SDL_Rect& b : buttons) SDL_RenderCopy(r, face, nullptr, &b);
        SDL_RenderPresent(r);
    };

    frame(1);
    double startupMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    auto t0 = Clock::now();
    // Runs from 2 to frames + 1, which is exactly the count divided by below; frame 1 belongs to
    // the startup figure.
    for (long n = 2; n <= frames + 1; ++n) frame(n);
    double perFrame = std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / double(frames);
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("{\"ms_per_frame\": %.4f, \"startup_ms\": %.2f, \"peak_rss_kb\": %ld}\n", perFrame, startupMs,
                usage.ru_maxrss);
    // Textures go before their renderer, since destroying the renderer also frees the textures it
    // still holds.
    for (SDL_Texture* t : {background, character, cabinet, icon, face, level, counts}) SDL_DestroyTexture(t);
    TTF_CloseFont(small);
    TTF_CloseFont(large);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
