// Software blending: the two kinds of drawing that cost most on a software-drawn target, done by
// our own loops straight into the target's pixels, with exactly the pixels SDL's software
// renderer puts there. SDL blends them one pixel (and, for a fill, one division) at a time;
// these loops work on several pixels at once, so a whole 1920x1080 frame under a screen's
// dimming costs a fraction of what it did.
//
// - BlendFill: a rectangle of one colour (the screens' full-screen dimming). As SDL fills: the
//   rectangle cut to whole pixels as the software renderer cuts it (each edge truncated toward
//   zero, at least a pixel wide and high), then by the clip and the target; the colour
//   premultiplied by its alpha and each channel c becoming c * (255 - alpha) / 255 +
//   premultiplied colour, rounded down; a target with an alpha channel blends its alpha the same
//   way, one without gets 0 there.
// - BlendCopy: a picture with an alpha channel copied 1:1, neither tinted nor faded (panels,
//   buttons, the HUD's bar, girls). As SDL's blitter for 32-bit pixels on x86 blends: a source
//   pixel of alpha 0 leaves the target, one of 255 replaces it, others make each colour channel
//   (source * alpha >> 8) + (target * (255 - alpha) >> 8) and the fourth byte
//   (255 * alpha >> 8) + (target's * (255 - alpha) >> 8). Other machines' SDL blends
//   differently (with its own vector code), and another SDL version may too, so the copy is only
//   taken with the SDL it was checked against (tests/engine/render/software_blend_test.cpp).
//
// Only for the surface a software renderer draws into (a headless output, or a window without
// GPU); a GPU renderer, as the browser's WebGL, keeps SDL's drawing. Main thread only: the
// renderer's queued drawing is run first, so that the order stays.
#pragma once

#include "engine/render/draw.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine::detail {

// Draws `rect` in `color` (its alpha below full and above zero, as FillRect takes them) onto
// `target`, the surface `renderer` draws into, cut by `clip` (in target pixels). False, with
// nothing drawn, when the target's pixels are not 32-bit RGB with red in the third byte, the
// renderer scales or offsets what it draws, or the colour is opaque or invisible: the caller
// then fills with SDL.
bool BlendFill(SDL_Renderer* renderer, SDL_Surface* target, const Rect& rect, Color color, const PixelBox& clip);

// Draws `copy` onto `target` as IssueCopy would, cut by `clip`. False, with nothing drawn, for
// what this does not draw as SDL does: a copy that is not 1:1, is tinted, faded, unblended,
// mirrored or turned, a texture that is not 32-bit ARGB readable in place (a streaming texture
// of the software renderer), a target as BlendFill refuses it, or an SDL whose blending this
// does not match.
bool BlendCopy(SDL_Renderer* renderer, SDL_Surface* target, const ImageCopy& copy, const PixelBox& clip);

}  // namespace engine::detail
