// Canvas: the root of a tree of UI scene objects drawn in screen space after every world camera.
//
// - ScreenSpaceOverlay covers the whole screen. ScreenSpaceCamera covers the viewport of
//   worldCamera and is drawn only while that camera is active and enabled and its culling mask
//   holds the canvas object's layer (the UI camera's mask is the "UI" layer); a camera-mode
//   canvas whose camera is unset or destroyed is drawn as an overlay.
// - Root canvases draw in increasing sortingOrder (equal orders: the order they were enabled);
//   inside a canvas, parents before children and children in sibling order, so later siblings
//   lie over earlier ones. A canvas below another canvas is part of that canvas's tree.
// - A CanvasScaler on the same object sets the canvas-unit-to-pixel factor (1 without one).
#pragma once

#include <vector>

#include "engine/reflect/class_builder.h"
#include "engine/render/camera.h"
#include "engine/render/rect.h"
#include "engine/scene/component.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

template <>
struct EnumDescription<RenderMode> {
    static constexpr std::pair<RenderMode, const char*> members[] = {
        {RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"}, {RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"}};
};

class Canvas : public Component {
public:
    Canvas() = default;
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    int sortingOrder = 0;

    // The pixels per canvas unit (the scaler's factor for the current screen, or 1).
    float ScaleFactor() const;
    // Where the canvas lies, in pixels with y up from the bottom of the screen.
    Rect PixelRect() const;
    // False when its camera does not draw it this frame (see above).
    bool IsVisible() const;
    // True when no canvas lies above this one.
    bool IsRoot() const;

    static void Describe(ClassBuilder<Canvas>& c);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RootCanvases;  // sorts by sequence_
    uint64_t sequence_ = 0;
    const Camera* CameraOrNull() const;
};

// The active, enabled root canvases of one world in drawing order, collected when it is made
// (made without a world: those of World::Current(), none while no world exists); walk it like
// a vector. It borrows its storage from spares kept for the purpose and gives it back when it
// goes, so steady frames allocate nothing, and a walk begun inside another (a graphic that draws
// or raycasts while it is drawn) collects into storage of its own instead of the outer list.
class RootCanvases {
public:
    explicit RootCanvases(const World& world);
    RootCanvases();
    ~RootCanvases();
    RootCanvases(const RootCanvases&) = delete;
    RootCanvases& operator=(const RootCanvases&) = delete;

    std::vector<Canvas*>::const_iterator begin() const { return list_.begin(); }
    std::vector<Canvas*>::const_iterator end() const { return list_.end(); }

private:
    explicit RootCanvases(const std::vector<Canvas*>& live);
    std::vector<Canvas*> list_;
};

}  // namespace engine
