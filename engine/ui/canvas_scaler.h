// CanvasScaler: how many pixels one canvas unit is, on the canvas of the same scene object.
//
// - ConstantPixelSize: scaleFactor, whatever the screen.
// - ScaleWithScreenSize: the screen compared with referenceResolution. Expand takes the smaller
//   of the width and height ratios (the whole reference area stays visible, the canvas grows on
//   the other axis), Shrink the larger, MatchWidthOrHeight blends the two logarithmically by
//   matchWidthOrHeight (0 width, 1 height).
// A zero or negative reference size counts as 1 pixel so that no factor is ever infinite.
#pragma once

#include "engine/math/vector.h"
#include "engine/reflect/class_builder.h"
#include "engine/scene/component.h"

namespace engine {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

template <>
struct EnumDescription<ScaleMode> {
    static constexpr std::pair<ScaleMode, const char*> members[] = {
        {ScaleMode::ConstantPixelSize, "ConstantPixelSize"}, {ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"}};
};
template <>
struct EnumDescription<ScreenMatchMode> {
    static constexpr std::pair<ScreenMatchMode, const char*> members[] = {
        {ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
        {ScreenMatchMode::Expand, "Expand"},
        {ScreenMatchMode::Shrink, "Shrink"}};
};

class CanvasScaler : public Component {
public:
    CanvasScaler() = default;
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    Vec2 referenceResolution{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;
    float scaleFactor = 1.0f;

    float FactorFor(float width, float height) const;

    static void Describe(ClassBuilder<CanvasScaler>& c);
};

}  // namespace engine
