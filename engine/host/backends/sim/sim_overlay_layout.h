// Where the simulated advertisement overlay's parts are and how it is drawn with an
// SDL_Renderer (sim_overlay.h puts it on screen). The layout is shared by drawing and by the
// host's hit test, so what the player sees as the close button is what closes.
#pragma once

#include <SDL.h>

#include "engine/host/backends/sim/sim_host.h"

namespace engine {

struct SimOverlayLayout {
    SDL_Rect panel;
    SDL_Rect closeButton;
    SDL_Rect progress;
};

SimOverlayLayout LayoutSimOverlay(int screenWidth, int screenHeight);

// Draws `overlay` over what the renderer holds; leaves the renderer's colour, blend mode and
// viewport as it found them.
void DrawSimOverlay(SDL_Renderer* renderer, const SimOverlay& overlay, int screenWidth, int screenHeight);

}  // namespace engine
