// A demo scene of the game's shape for tests and benchmarks: a 1920×1080 view of a 3840-pixel
// corridor, eight mirrored characters, ten cabinets of which one is drawn, and a HUD canvas of
// two sliders, three texts (the timer changes every frame), a portrait image and five buttons.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "tests/engine/render/demo_art.h"

namespace demo {

// Fills a caller's world with a fixed scene and hands back the few parts that change or get
// checked afterwards. BuildDemoScene creates the objects through the small helpers in detail and
// returns a DemoScene whose raw pointers refer to components of that world, so the world has to
// outlive it. Tick then writes through timer and timeBar without a null check, which makes it
// usable only on a built scene, and it runs before the world's frame so that the new values are
// the ones drawn.
struct DemoScene {
    engine::Text* timer = nullptr;
    engine::Slider* timeBar = nullptr;
    std::vector<engine::Button*> buttons;
    std::shared_ptr<int> clicks = std::make_shared<int>(0);  // clicks on any HUD button
    std::vector<engine::ButtonListener> listeners;

    // Changes what a running level changes every frame: the timer text and the time bar.
    void Tick(long long frame) {
        // Wrapping at 6000 frames keeps the text to five characters at most: frame 3 gives 0.05,
        // frame 5999 gives 99.98 and frame 6000 is back at 0.00.
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%.2f", double(frame % 6000) / 60.0);
        timer->text = buffer;  // short strings stay in place: no allocation
        // Runs from 0 up to 599/600 and starts over, so the bar never quite reaches 1; frame 300
        // puts it at 0.5.
        timeBar->value = float(frame % 600) / 600.0f;
    }
};

namespace detail {

// With both anchors on one point, sizeDelta is the size itself. Position counts from that anchor
// with y upwards: anchor {1, 0} and position {-200, 160} centre a box at pixel (1720, 920) of a
// 1920×1080 output.
inline engine::RectTransform& Place(engine::SceneObject& o, engine::Vec2 anchor, engine::Vec2 position,
                                    engine::Vec2 size) {
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return rt;
}

// Returns the renderer so that the caller can set its order, mirroring or enabled state.
inline engine::SpriteRenderer& AddSprite(engine::World& world, const char* name,
                                         const std::shared_ptr<engine::Sprite>& sprite, engine::Vec3 at) {
    auto& r = world.CreateObject(name).AddComponent<engine::SpriteRenderer>();
    r.sprite = sprite;
    r.GetTransform().localPosition = at;
    return r;
}

}  // namespace detail

inline DemoScene BuildDemoScene(engine::World& world) {
    DemoScene d;
    // One sprite is made per picture and shared by the objects that show it, so ten cabinets need
    // a single decoded SVG.
    auto sprite = [](const std::string& svg, const char* name) { return engine::Sprite::FromBytes(svg, "SVG", name); };
    auto background = sprite(BackgroundSvg(), "background");
    auto character = sprite(CharacterSvg(), "character");
    auto cabinet = sprite(CabinetSvg(), "cabinet");
    auto icon = sprite(IconSvg(), "icon");
    auto face = sprite(ButtonSvg(), "button");

    auto& camera = world.CreateObject("Main Camera").AddComponent<engine::Camera>();
    // Half the view's height: 2 × 5.4 × 100 = 1080.
    camera.orthographicSize = 5.4f;  // 1080 pixels at 100 per unit
    camera.cullingMask = engine::LayerMask::Of({"Default"});

    detail::AddSprite(world, "Background", background, {0, 0, 10}).sortingOrder = -10;
    for (int i = 0; i < 10; ++i) {
        auto& c = detail::AddSprite(world, "Cabinet", cabinet, {-8.0f + float(i) * 1.8f, -2.2f, 0});
        // The cabinet left on stands at x = -8 + 4 × 1.8 = -0.8, which is pixel 960 - 80 = 880;
        // the other nine exist but stay disabled.
        c.SetEnabled(i == 4);
    }
    // The fourth one, at x = -1, overlaps the visible cabinet. The test's door pixel (860, 760)
    // shows through the gap between her head and dress, so moving this row can change what it
    // reads.
    for (int i = 0; i < 8; ++i) {
        auto& g = detail::AddSprite(world, "Girl", character, {-7.0f + float(i) * 2.0f, -2.6f, 0});
        g.flipX = true;
        g.sortingOrder = 5;
    }

    auto& root = world.CreateObject("UIRoot");
    root.layer = engine::World::NameToLayer("UI");
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortingOrder = 100;
    auto& scaler = root.AddComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1920, 1080};
    scaler.screenMatchMode = engine::ScreenMatchMode::Expand;
    root.AddComponent<engine::RectTransform>();
    root.AddComponent<engine::GraphicRaycaster>();
    world.CreateObject("EventSystem", &root.GetTransform()).AddComponent<engine::EventSystem>();

    auto& hud = world.CreateObject("Panel-Level", &root.GetTransform());
    // Filling the root makes the anchors of the HUD's children refer to the screen's corners and
    // edges.
    hud.AddComponent<engine::RectTransform>().Stretch();
    hud.AddComponent<engine::CanvasGroup>();

    auto slider = [&](const char* name, float y, engine::Color fill) {
        auto& o = world.CreateObject(name, &hud.GetTransform());
        detail::Place(o, {0.5f, 1.0f}, {0, y}, {800, 28});
        auto& s = o.AddComponent<engine::Slider>();
        s.color = {0.1f, 0.1f, 0.1f, 0.8f};
        s.fillColor = fill;
        s.value = 0.5f;
        return &s;
    };
    // Only this slider is kept for Tick; the other stays at its initial 0.5.
    d.timeBar = slider("Slider-Time", -40, {0.3f, 0.8f, 0.4f, 1});
    slider("Slider-Correct", -80, {0.9f, 0.7f, 0.2f, 1});

    auto text = [&](const char* name, engine::Vec2 anchor, engine::Vec2 at, const char* value, int size) {
        auto& o = world.CreateObject(name, &hud.GetTransform());
        detail::Place(o, anchor, at, {420, 60});
        auto& t = o.AddComponent<engine::Text>();
        t.text = value;
        t.fontSize = size;
        t.alignment = engine::TextAnchor::MiddleCenter;
        return &t;
    };
    text("Text-Level", {0.0f, 1.0f}, {240, -50}, "第 1 关  捉住红衣女孩", 32);
    text("Text-Correct", {1.0f, 1.0f}, {-240, -50}, "正确 0/5  错误 0/3", 32);
    d.timer = text("Text-Time", {0.5f, 1.0f}, {0, -130}, "0.00", 40);

    auto& portrait = world.CreateObject("Image-Portrait", &hud.GetTransform());
    detail::Place(portrait, {0.0f, 1.0f}, {70, -140}, {96, 96});
    portrait.AddComponent<engine::Image>().sprite = icon;

    // Names and spots are matched by index, and the test relies on index 2 being the capture
    // button.
    const char* names[] = {"Button-Left", "Button-Right", "Button-Capture", "Button-Pause", "Button-Task"};
    const engine::Vec2 spots[] = {{140, 140}, {340, 140}, {-200, 160}, {-80, -220}, {-220, -220}};
    for (int i = 0; i < 5; ++i) {
        auto& o = world.CreateObject(names[i], &hud.GetTransform());
        // The first two hang from the lower left corner, the third from the lower right and the
        // rest from the upper right, so the signs in spots point inwards.
        engine::Vec2 anchor = i < 2 ? engine::Vec2{0, 0} : i == 2 ? engine::Vec2{1, 0} : engine::Vec2{1, 1};
        detail::Place(o, anchor, spots[i], {160, 160});
        o.AddComponent<engine::Image>().sprite = face;
        auto& b = o.AddComponent<engine::Button>();
        // The listener holds its own share of the counter instead of a reference to the local d,
        // which is about to be returned.
        d.listeners.push_back(b.AddListener([clicks = d.clicks] { ++*clicks; }));
        d.buttons.push_back(&b);
    }
    return d;
}

}  // namespace demo
