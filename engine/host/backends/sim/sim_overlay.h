// The simulated host's advertisement overlay (sim_host.h) on screen. Its layout and drawing,
// which speak SDL, are in sim_overlay_layout.h; this header is what a program needs to show it.
//
// The overlay covers the whole screen: a dimmed backdrop, a bordered panel marked "SIMULATED AD"
// with the kind of advertisement (a rewarded one asks to be watched to the end), a bar of the
// time shown so far, and a close button at the panel's top right. It is drawn with the renderer's primitives only, so
// it needs no font.
#pragma once

#include "engine/host/backends/sim/sim_host.h"

namespace engine {

class RenderSystem;
class World;

// Puts the installed SimHost's overlay on screen for the life of `world` and `render`:
// - an overlay pass of `render` draws it; add it after the canvas pass so that it covers them;
// - an Input hook hands it the player's presses, touches and keys while it shows, taking them
//   from SDL's queue before the input system reads it (so make it before the input system): the
//   game beneath gets none of them. Escape (or a phone's back key) closes it like its button.
// Both do nothing while another host is installed or nothing shows.
void ShowSimOverlay(World& world, RenderSystem& render);

}  // namespace engine
