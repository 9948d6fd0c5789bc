// BlendFill: a rectangle of one colour blended over a software-drawn target by our own loop,
// written straight into the target's pixels. The screens' full-screen dimming is such a fill;
// SDL's software renderer blends it one pixel and one division at a time, which costs several
// milliseconds a frame at 1920x1080, where this loop, which the compiler turns into vector
// instructions, takes a fraction of that.
//
// The pixels are exactly those SDL_RenderFillRectF puts there in blend mode: the rectangle cut
// to whole pixels as the software renderer cuts it (each edge truncated toward zero, at least a
// pixel wide and high), then by the clip and the target; the colour premultiplied by its alpha
// and each channel c becoming c * (255 - alpha) / 255 + premultiplied colour, rounded down; a
// target with an alpha channel blends its alpha the same way, one without gets 0 there.
//
// Only for the surface a software renderer draws into (a headless output or a window without
// GPU); a GPU renderer, as the browser's WebGL, keeps SDL's fill. Main thread only, between
// frames' draws: the renderer's queued drawing is run first so that the order stays.
#pragma once

#include <cstdint>

#include "engine/render/rect.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine::detail {

// Draws `rect` in `color` (its alpha below full and above zero, as FillRect takes them) onto
// `target`, the surface `renderer` draws into, cut by `clip` (in target pixels). False, with
// nothing drawn, when the target's pixels are not 32-bit RGB with red in the third byte, the
// renderer scales or offsets what it draws, or the colour is opaque or invisible: the caller
// then fills with SDL.
bool BlendFill(SDL_Renderer* renderer, SDL_Surface* target, const Rect& rect, Color color, const PixelBox& clip);

}  // namespace engine::detail
