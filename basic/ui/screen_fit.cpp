/*
 * Turns screen sizes and safe-area insets into reference resolutions and rectangle offsets. Layers
 * and backdrops share one helper and differ in its sign alone, so at the same insets and scale a
 * layer's inset and its backdrop's reach cancel out. StretchesOverParent compares exactly, so it
 * has to be asked before BleedBackdrop moves the edges.
 */
#include "basic/ui/screen_fit.h"

#include <algorithm>

namespace QORVA::Basic {

engine::Vec2 ReferenceForShape(engine::Vec2 design, int screenWidth, int screenHeight) {
    // Sorting the sides first makes the result independent of which way round the design was
    // given.
    float longer = std::max(design.x, design.y), shorter = std::min(design.x, design.y);
    if (screenHeight > screenWidth) return {shorter * kPortraitRoom, longer * kPortraitRoom};
    if (screenWidth > screenHeight) return {longer, shorter};
    return design;
}

namespace {

// Stretches `rect` over its parent with its edges moved in by `inward` (pixels; y up from the
// bottom edge): left, bottom, right, top.
void StretchWithEdges(engine::RectTransform& rect, engine::ScreenInsets inward, float sign, float pixelsPerUnit) {
    // A scale of zero or less counts as 1, which keeps the divisions below defined. With 88 pixels
    // on the left, 2 pixels a unit and pivot 0.5, sign 1 gives offset 44, width delta -44 and
    // position 22; sign -1 gives -44, 44 and -22.
    float k = (pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f) / sign;
    engine::Vec2 offsetMin{float(inward.left) / k, float(inward.bottom) / k};
    engine::Vec2 offsetMax{-float(inward.right) / k, -float(inward.top) / k};
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {offsetMax.x - offsetMin.x, offsetMax.y - offsetMin.y};
    rect.anchoredPosition = {offsetMin.x + rect.sizeDelta.x * rect.pivot.x,
                             offsetMin.y + rect.sizeDelta.y * rect.pivot.y};
}

}  // namespace

void InsetLayer(engine::RectTransform& layer, engine::ScreenInsets insets, float pixelsPerUnit) {
    StretchWithEdges(layer, insets, 1.0f, pixelsPerUnit);
}

void BleedBackdrop(engine::RectTransform& backdrop, engine::ScreenInsets insets, float pixelsPerUnit) {
    StretchWithEdges(backdrop, insets, -1.0f, pixelsPerUnit);
}

bool StretchesOverParent(const engine::RectTransform& rect) {
    return rect.anchorMin == engine::Vec2{0.0f, 0.0f} && rect.anchorMax == engine::Vec2{1.0f, 1.0f} &&
           rect.sizeDelta == engine::Vec2{0.0f, 0.0f} && rect.anchoredPosition == engine::Vec2{0.0f, 0.0f};
}

}  // namespace QORVA::Basic
