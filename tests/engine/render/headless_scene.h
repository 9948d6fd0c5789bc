// Test support for drawing tests: a headless output with a world, its render system and canvas
// pass, frames stepped by hand, sprites made from SVG text, and small builders for UI objects.
#pragma once

#include <memory>
#include <string>

#include "engine/assets/sprite.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/video_output.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_pass.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace test {

struct HeadlessScene {
    explicit HeadlessScene(int width = 200, int height = 100)
        : video(engine::VideoOutput::OpenHeadless(width, height)) {
        engine::Time::Reset();
        engine::AddCanvasPass(render);
    }
    void Frame() { world.RunFrame(clock); }
    engine::Rgba8 Pixel(int x, int y) const { return video->PixelAt(x, y); }

    std::unique_ptr<engine::VideoOutput> video;
    engine::World world;
    engine::RenderSystem render{world, *video};
    engine::FixedStepClock clock{1.0 / 60.0};
};

// A sprite of solid rectangles drawn by an SVG document (exact colours away from the edges).
inline std::shared_ptr<engine::Sprite> SvgSprite(const std::string& svg) {
    return engine::Sprite::FromBytes(svg, "SVG", "test sprite");
}

// A w×h sprite: its left half `left`, its right half `right` ("#rrggbb").
inline std::shared_ptr<engine::Sprite> TwoToneSprite(int w, int h, const std::string& left, const std::string& right) {
    std::string half = std::to_string(w / 2);
    return SvgSprite("<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(w) + "' height='" +
                     std::to_string(h) + "'><rect x='0' y='0' width='" + half + "' height='" + std::to_string(h) +
                     "' fill='" + left + "'/><rect x='" + half + "' y='0' width='" + half + "' height='" +
                     std::to_string(h) + "' fill='" + right + "'/></svg>");
}

inline engine::Camera& AddCamera(engine::World& world, const std::string& name = "Main Camera") {
    auto& camera = world.CreateObject(name).AddComponent<engine::Camera>();
    camera.backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
    return camera;
}

// An overlay canvas with a raycaster and an event system.
inline engine::Canvas& AddCanvas(engine::World& world, const std::string& name = "Canvas", int sortingOrder = 0) {
    auto& object = world.CreateObject(name);
    auto& canvas = object.AddComponent<engine::Canvas>();
    canvas.sortingOrder = sortingOrder;
    object.AddComponent<engine::RectTransform>();
    object.AddComponent<engine::GraphicRaycaster>();
    if (!engine::EventSystem::Current()) world.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
    return canvas;
}

// A child with a rect transform placed by its pixel rectangle (x, y from the parent's top-left).
inline engine::SceneObject& AddBox(engine::SceneObject& parent, const std::string& name, float x, float y, float w,
                                   float h) {
    auto& object = parent.GetWorld().CreateObject(name, &parent.GetTransform());
    auto& rt = object.AddComponent<engine::RectTransform>();
    rt.SetInsetAndSizeFromParentEdge(engine::RectEdge::Left, x, w);
    rt.SetInsetAndSizeFromParentEdge(engine::RectEdge::Top, y, h);
    return object;
}

// A box filled with a plain colour.
inline engine::Image& AddColorBox(engine::SceneObject& parent, const std::string& name, float x, float y, float w,
                                  float h, engine::Color color) {
    auto& image = AddBox(parent, name, x, y, w, h).AddComponent<engine::Image>();
    image.color = color;
    return image;
}

}  // namespace test
