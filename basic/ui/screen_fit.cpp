#include "basic/ui/screen_fit.h"

#include <algorithm>

namespace QORVA::Basic {

engine::Vec2 ReferenceForShape(engine::Vec2 design, int screenWidth, int screenHeight) {
    float longer = std::max(design.x, design.y), shorter = std::min(design.x, design.y);
    if (screenHeight > screenWidth) return {shorter * kPortraitRoom, longer * kPortraitRoom};
    if (screenWidth > screenHeight) return {longer, shorter};
    return design;
}

void InsetLayer(engine::RectTransform& layer, engine::ScreenInsets insets, float pixelsPerUnit) {
    float k = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
    engine::Vec2 offsetMin{float(insets.left) / k, float(insets.bottom) / k};
    engine::Vec2 offsetMax{-float(insets.right) / k, -float(insets.top) / k};
    layer.anchorMin = {0.0f, 0.0f};
    layer.anchorMax = {1.0f, 1.0f};
    layer.sizeDelta = {offsetMax.x - offsetMin.x, offsetMax.y - offsetMin.y};
    layer.anchoredPosition = {offsetMin.x + layer.sizeDelta.x * layer.pivot.x,
                              offsetMin.y + layer.sizeDelta.y * layer.pivot.y};
}

}  // namespace QORVA::Basic
