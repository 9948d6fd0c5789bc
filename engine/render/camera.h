// Camera: an orthographic view of the world, drawn into a part of the screen.
//
// - orthographicSize is half the visible world height; the visible width follows the viewport's
//   aspect. The camera looks down -z from its transform's world position (x, y).
// - Cameras draw in increasing depth (equal depths in the order they were enabled). Each first
//   clears its viewport to backgroundColor when clearFlags is SolidColor, then draws the sprites
//   whose scene-object layer is in cullingMask. Canvases come after every world camera.
// - viewport is normalised to the screen (0..1), from the bottom-left.
// Conversions below take the screen size in pixels; screen points are from the top-left.
#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "engine/reflect/class_builder.h"
#include "engine/render/layer_mask.h"
#include "engine/render/rect.h"
#include "engine/scene/component.h"

namespace engine {

enum class CameraClearFlags { SolidColor, Nothing };

template <>
struct EnumDescription<CameraClearFlags> {
    static constexpr std::pair<CameraClearFlags, const char*> members[] = {{CameraClearFlags::SolidColor, "SolidColor"},
                                                                           {CameraClearFlags::Nothing, "Nothing"}};
};

class Camera : public Component {
public:
    Camera() = default;
    float orthographicSize = 5.0f;
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    LayerMask cullingMask;
    Rect viewport{0.0f, 0.0f, 1.0f, 1.0f};

    // The viewport in pixels, from the top-left of the screen.
    Rect PixelRect(int screenWidth, int screenHeight) const;
    // Pixels per world unit at the current size.
    float PixelsPerUnit(int screenWidth, int screenHeight) const;
    Vec2 WorldToScreenPoint(Vec3 world, int screenWidth, int screenHeight) const;
    Vec3 ScreenToWorldPoint(Vec2 screen, int screenWidth, int screenHeight) const;

    // Fills `out` with the active, enabled cameras of `world` in drawing order (depth, then the order they
    // were enabled). Reuses out's storage.
    static void CollectInDrawOrder(const World& world, std::vector<Camera*>& out);

    static void Describe(ClassBuilder<Camera>& c);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    uint64_t sequence_ = 0;
};

}  // namespace engine
