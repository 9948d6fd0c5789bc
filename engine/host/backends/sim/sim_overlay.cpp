/*
 * Draws the advertisement overlay from SDL rectangles and lines and feeds it the player's input.
 * ShowSimOverlay registers a render pass that draws and an input hook that takes events from SDL's
 * queue; both look the host up afresh through ShowingSimHost each time they run, so no pointer to
 * a replaced host is kept. Drawing and hit testing both get their rectangles from
 * LayoutSimOverlay, so the screen sizes given to the two have to agree.
 */
#include "engine/host/backends/sim/sim_overlay.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/host/backends/sim/sim_overlay_layout.h"
#include "engine/host/host_bridge.h"
#include "engine/platform/screen.h"
#include "engine/render/render_system.h"
#include "engine/render/video_output.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// 5x5 block letters for the words the overlay shows; '#' is a lit cell.
struct Glyph {
    char letter;
    // DrawWord reads five columns of each row without a length check, so every string must have
    // five characters.
    std::array<std::string_view, 5> rows;
};
// Holds just the letters that the overlay's words use. A new word may need letters added here, or
// it shows gaps.
constexpr Glyph kGlyphs[] = {
    {'A', {".###.", "#...#", "#####", "#...#", "#...#"}}, {'C', {".####", "#....", "#....", "#....", ".####"}},
    {'D', {"####.", "#...#", "#...#", "#...#", "####."}}, {'O', {".###.", "#...#", "#...#", "#...#", ".###."}},
    {'E', {"#####", "#....", "####.", "#....", "#####"}}, {'H', {"#...#", "#...#", "#####", "#...#", "#...#"}},
    {'I', {"#####", "..#..", "..#..", "..#..", "#####"}}, {'L', {"#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#...#", "#...#"}}, {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#"}},
    {'P', {"####.", "#...#", "####.", "#....", "#...."}}, {'R', {"####.", "#...#", "####.", "#..#.", "#...#"}},
    {'S', {".####", "#....", ".###.", "....#", "####."}}, {'T', {"#####", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", ".###."}}, {'V', {"#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#.#.#", "##.##", "#...#"}},
};

const char* KindWord(SimAdKind kind) {
    switch (kind) {
        case SimAdKind::Splash: return "SPLASH";
        case SimAdKind::Interstitial: return "INTERSTITIAL";
        case SimAdKind::Native: return "NATIVE";
        case SimAdKind::Rewarded: return "REWARDED";
    }
    return "";
}

SDL_Color KindColor(SimAdKind kind) {
    switch (kind) {
        case SimAdKind::Splash: return {40, 70, 150, 255};
        case SimAdKind::Interstitial: return {20, 110, 110, 255};
        case SimAdKind::Native: return {100, 50, 130, 255};
        case SimAdKind::Rewarded: return {150, 100, 10, 255};
    }
    return {0, 0, 0, 255};
}

void Fill(SDL_Renderer* r, SDL_Color c, const SDL_Rect& rect) {
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(r, &rect);
}

// Draws `text` in block letters of `cell` pixels from (x, y); unknown letters leave a gap.
void DrawWord(SDL_Renderer* r, std::string_view text, int x, int y, int cell) {
    SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
    for (char ch : text) {
        auto glyph =
            std::find_if(std::begin(kGlyphs), std::end(kGlyphs), [&](const Glyph& g) { return g.letter == ch; });
        if (glyph != std::end(kGlyphs))
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 5; ++col)
                    if (glyph->rows[row][col] == '#') {
                        SDL_Rect cellRect{x + col * cell, y + row * cell, cell, cell};
                        SDL_RenderFillRect(r, &cellRect);
                    }
        // A letter takes five cells and one of space, and a blank or unknown one moves on just as
        // far: at 8 pixels a cell the next letter starts 48 pixels on.
        x += 6 * cell;
    }
}

SimHost* ShowingSimHost() {
    // The cast gives null for any other kind of host, which is how the overlay stays idle under
    // those.
    auto* sim = dynamic_cast<SimHost*>(&HostBridge::Current());
    return sim && sim->Overlay() ? sim : nullptr;
}

void TakeInput(SimHost& sim) {
    // SDL_PeepEvents only looks at what is already queued, so the pump has to come first to gather
    // the newest input.
    SDL_PumpEvents();
    SDL_Event e;
    auto next = [&e] {
        // The first range covers key, text and mouse events, the second touches. Events outside
        // both, such as quit and window events, stay queued for their usual reader. All queued
        // events of the first range are taken before any touch, whatever order they arrived in.
        return SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_KEYDOWN, SDL_MOUSEWHEEL) > 0 ||
               SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FINGERDOWN, SDL_FINGERMOTION) > 0;
    };
    // The overlay is checked before each event is taken, so once a press closes it the rest of the
    // queue is left for the game.
    while (sim.Overlay() && next()) {
        if (e.type == SDL_KEYDOWN && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) {
            sim.Close();
        } else if (e.type == SDL_MOUSEBUTTONDOWN && e.button.which != SDL_TOUCH_MOUSEID &&
                   e.button.button == SDL_BUTTON_LEFT) {
            // Mouse events arrive in screen pixels already: the renderer's logical size maps them.
            sim.HandlePointerDown({float(e.button.x), float(e.button.y)}, Screen::Width(), Screen::Height());
        } else if (e.type == SDL_FINGERDOWN) {
            // Finger positions are fractions of the window, so 0.5 on a 1280 wide screen becomes
            // 640. The mouse event that SDL can make from the same touch is skipped by the branch
            // above, so one tap is not handled twice.
            Vec2 at{e.tfinger.x * float(Screen::Width()), e.tfinger.y * float(Screen::Height())};
            sim.HandlePointerDown(at, Screen::Width(), Screen::Height());
        }
    }
}

}  // namespace

void ShowSimOverlay(World& world, RenderSystem& render) {
    render.AddOverlayPass([](VideoOutput& output) {
        // A non-null result means an overlay is up, which is what makes the dereference of
        // Overlay() below valid.
        if (SimHost* sim = ShowingSimHost())
            DrawSimOverlay(output.Renderer(), *sim->Overlay(), output.Width(), output.Height());
    });
    world.AddFrameHook(FramePhase::Input, [] {
        // Without SDL's event subsystem there is no queue to read, so the hook does nothing then.
        if (SimHost* sim = ShowingSimHost(); sim && SDL_WasInit(SDL_INIT_EVENTS)) TakeInput(*sim);
    });
}

SimOverlayLayout LayoutSimOverlay(int screenWidth, int screenHeight) {
    SimOverlayLayout l{};
    // Multiplying before dividing matters in whole numbers, as 15 / 100 alone is 0. A 1280x720
    // screen gives a panel of 896x504 at (192, 108).
    l.panel = {screenWidth * 15 / 100, screenHeight * 15 / 100, screenWidth * 70 / 100, screenHeight * 70 / 100};
    // For that panel the button is 504 / 8 = 63 pixels and the inset 15, so the button sits at
    // (1010, 123). The minimum of 16 keeps it large enough to hit on a tiny screen.
    int button = std::max(16, std::min(l.panel.w, l.panel.h) / 8);
    int inset = std::max(4, button / 4);
    l.closeButton = {l.panel.x + l.panel.w - button - inset, l.panel.y + inset, button, button};
    int bar = std::max(4, l.panel.h / 16);
    l.progress = {l.panel.x + inset * 2, l.panel.y + l.panel.h - bar - inset * 2, l.panel.w - inset * 4, bar};
    return l;
}

void DrawSimOverlay(SDL_Renderer* r, const SimOverlay& overlay, int screenWidth, int screenHeight) {
    Uint8 cr, cg, cb, ca;
    SDL_BlendMode blend;
    SDL_Rect viewport;
    // The renderer is shared with the other drawing, so its state is saved here and put back at
    // the end; a return added in between would have to restore it too.
    SDL_GetRenderDrawColor(r, &cr, &cg, &cb, &ca);
    SDL_GetRenderDrawBlendMode(r, &blend);
    SDL_RenderGetViewport(r, &viewport);
    // A null viewport means the whole target, so the coordinates below count from the screen's
    // corner.
    SDL_RenderSetViewport(r, nullptr);
    // Without blending, the backdrop's alpha of 190 would be ignored and the game behind it
    // painted out in black.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);

    const SimOverlayLayout l = LayoutSimOverlay(screenWidth, screenHeight);
    Fill(r, {0, 0, 0, 190}, {0, 0, screenWidth, screenHeight});
    int border = std::max(3, l.panel.h / 50);
    // The border is what remains visible of this fill once the smaller rectangle in the kind's
    // colour is laid over it, so the order matters.
    Fill(r, {255, 210, 0, 255}, l.panel);
    Fill(r, KindColor(overlay.kind),
         {l.panel.x + border, l.panel.y + border, l.panel.w - 2 * border, l.panel.h - 2 * border});

    // The longest line ("WATCH TO THE END") is 16 letters of 6 cells and fits the panel.
    int cell = std::max(1, (l.panel.w - 6 * border) / 96);
    // With a panel 896 wide and a border of 10, a cell is 836 / 96 = 8 pixels, so 16 letters take
    // 768 pixels from 30 pixels inside the panel.
    int textX = l.panel.x + border * 3;
    DrawWord(r, "SIMULATED AD", textX, l.panel.y + border * 3, cell);
    // Lines are eight cells apart: five for the letters and three of space.
    DrawWord(r, KindWord(overlay.kind), textX, l.panel.y + border * 3 + cell * 8, cell);
    if (overlay.kind == SimAdKind::Rewarded)
        DrawWord(r, "WATCH TO THE END", textX, l.panel.y + border * 3 + cell * 16, cell);

    Fill(r, {30, 30, 30, 255}, l.progress);
    // A duration of zero counts as complete, which avoids dividing by it. Otherwise 1.5 of 3
    // seconds gives 0.5 and fills half the bar.
    double shown = overlay.duration > 0 ? std::clamp(overlay.elapsed / overlay.duration, 0.0, 1.0) : 1.0;
    Fill(r, {255, 255, 255, 255}, {l.progress.x, l.progress.y, int(l.progress.w * shown), l.progress.h});

    Fill(r, {200, 30, 30, 255}, l.closeButton);
    SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
    const SDL_Rect& b = l.closeButton;
    int pad = b.w / 4;
    // Lines one pixel apart make a thick stroke: a 63 pixel button has t run from -3 to 3, seven
    // lines for each diagonal.
    for (int t = -b.w / 16; t <= b.w / 16; ++t) {
        SDL_RenderDrawLine(r, b.x + pad + t, b.y + pad, b.x + b.w - pad + t, b.y + b.h - pad);
        SDL_RenderDrawLine(r, b.x + b.w - pad + t, b.y + pad, b.x + pad + t, b.y + b.h - pad);
    }

    SDL_RenderSetViewport(r, &viewport);
    SDL_SetRenderDrawBlendMode(r, blend);
    SDL_SetRenderDrawColor(r, cr, cg, cb, ca);
}

}  // namespace engine
