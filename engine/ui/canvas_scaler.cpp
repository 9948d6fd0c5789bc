/*
 * Computes the pixels per canvas unit, from a fixed factor or from the ratios of the given size to
 * the reference size.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CanvasScaler::Describe(ClassBuilder<CanvasScaler>& c) {
    c.Base<Component>();
    c.ComponentFactory();
    c.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
    c.Field("referenceResolution", &CanvasScaler::referenceResolution);
    c.Field("screenMatchMode", &CanvasScaler::screenMatchMode);
    c.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    c.Field("scaleFactor", &CanvasScaler::scaleFactor);
}

float CanvasScaler::FactorFor(float width, float height) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    // Raising both sides to at least 1 keeps the ratio above zero, which log2 below needs. A
    // 1600x600 screen against 800x600 gives 2 and 1: Expand picks 1, Shrink 2.
    float rx = std::max(width, 1.0f) / std::max(referenceResolution.x, 1.0f);
    float ry = std::max(height, 1.0f) / std::max(referenceResolution.y, 1.0f);
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(rx, ry);
        case ScreenMatchMode::Shrink: return std::max(rx, ry);
        case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Ratios 2 and 0.5 at an even match have logarithms 1 and -1, which cancel to a factor of 1; a
    // plain average would give 1.25.
    return std::exp2(std::log2(rx) * (1.0f - m) + std::log2(ry) * m);
}

}  // namespace engine
