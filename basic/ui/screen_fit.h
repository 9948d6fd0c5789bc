// Screen fitting of the UI root: how the root the UI manager built follows the screen's shape
// and its safe area. The UI manager applies both whenever the screen changes (Screen::Changes),
// so a resized window or a rotated phone is followed from the next frame on.
//
// - The canvas scaler's reference resolution takes the screen's shape: on a screen wider than
//   tall it is the design resolution lying (1920 x 1080); on a taller one it stands upright and
//   grows by kPortraitRoom (1350 x 2400). A portrait phone then lays the UI out about 1350 units
//   wide instead of 1920, so text and buttons keep most of the size they have in landscape
//   (thumb-sized) instead of shrinking to about half. The room is there because the panels are
//   designed for landscape: their widest rows (the start screen's title, 1300 units; the HUD's
//   top row, about 1250) would be cut or overlap on a canvas only 1080 wide.
// - A layer is kept inside the safe area: its rectangle is the root's, inset at each edge by the
//   pixels a notch or rounded corner covers there.
// - A backdrop bleeds out of it again: a direct child of a panel's root that stretches over the
//   whole panel as authored (anchors 0 to 1, no offsets: a backdrop, the dim overlay behind a
//   window) reaches out by the same insets, so it still covers the whole screen and no bright
//   band is left beside a notch.
#pragma once

#include "engine/platform/screen.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"

namespace QORVA::Basic {

inline constexpr float kPortraitRoom = 1.25f;

// The reference resolution for a screen of that shape, from the design resolution `design`
// (a square screen takes the design as it is).
engine::Vec2 ReferenceForShape(engine::Vec2 design, int screenWidth, int screenHeight);

// Stretches `layer` over its parent, inset by `insets` pixels at `pixelsPerUnit` pixels a unit.
void InsetLayer(engine::RectTransform& layer, engine::ScreenInsets insets, float pixelsPerUnit);
// Stretches `backdrop` over its parent, reaching out by `insets` pixels beyond it.
void BleedBackdrop(engine::RectTransform& backdrop, engine::ScreenInsets insets, float pixelsPerUnit);
// True when `rect` stretches over its parent exactly (anchors 0 to 1, no offsets).
bool StretchesOverParent(const engine::RectTransform& rect);

}  // namespace QORVA::Basic
