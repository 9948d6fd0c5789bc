// SDL events as the player's input: touches and the mouse press buttons through the event
// system, touch-emulated mouse events do not count twice, keys press their bound buttons, and
// closing the window asks the world to quit.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "engine/render/headless_scene.h"
#include "engine/ui/button.h"

namespace {

// "Button-Capture" fills the left half of a 200×100 screen.
struct InputScene : test::HeadlessScene {
    InputScene() {
        auto& canvas = test::AddCanvas(world);
        auto& b = test::AddColorBox(canvas.Owner(), "Button-Capture", 0, 0, 100, 100, {1, 1, 1, 1})
                      .Owner()
                      .AddComponent<engine::Button>();
        b.AddListener([this] { ++clicks; });
        input.SetListener([this](const std::string& c) { heard.push_back(c); });
        Frame();
    }
    void Send(Uint32 type, auto fill) {
        SDL_Event e{};
        e.type = type;
        fill(e);
        input.HandleEvent(e);
    }
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        Send(type, [&](SDL_Event& e) {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
            e.button.which = which;
        });
    }
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        Send(type, [&](SDL_Event& e) {
            e.tfinger.fingerId = id;
            e.tfinger.x = x;
            e.tfinger.y = y;
        });
    }
    engine::InputSystem input{world, *video, false};
    int clicks = 0;
    std::vector<std::string> heard;
};

TEST(InputSystem, MouseAndTouchPressButtonsAndEmulatedMouseIsIgnored) {
    InputScene s;
    s.Mouse(SDL_MOUSEBUTTONDOWN, 50, 50);
    s.Mouse(SDL_MOUSEBUTTONUP, 50, 50);
    EXPECT_EQ(s.clicks, 1);
    s.Mouse(SDL_MOUSEBUTTONDOWN, 50, 50);
    s.Mouse(SDL_MOUSEBUTTONUP, 150, 50);  // released off the button
    EXPECT_EQ(s.clicks, 1);
    // A touch at normalised (0.25, 0.5) is pixel (50, 50); the mouse copy SDL makes of it is not
    // a second press.
    s.Finger(SDL_FINGERDOWN, 3, 0.25f, 0.5f);
    s.Mouse(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_TOUCH_MOUSEID);
    s.Finger(SDL_FINGERUP, 3, 0.25f, 0.5f);
    s.Mouse(SDL_MOUSEBUTTONUP, 50, 50, SDL_TOUCH_MOUSEID);
    EXPECT_EQ(s.clicks, 2);
    EXPECT_EQ(s.heard, (std::vector<std::string>{"tap 50 50", "tap 50 50", "tap 50 50"}));
}

TEST(InputSystem, BoundKeysPressTheirButtonsAndTheWindowCloseQuits) {
    InputScene s;
    auto key = [&](SDL_Keycode code, bool repeat = false) {
        s.Send(SDL_KEYDOWN, [&](SDL_Event& e) {
            e.key.keysym.sym = code;
            e.key.repeat = repeat;
        });
    };
    key(SDLK_SPACE);
    key(SDLK_SPACE, true);  // auto-repeat does not press again
    key(SDLK_a);            // not bound
    key(SDLK_RETURN);       // the top panel's main button: the only one here
    EXPECT_EQ(s.clicks, 2);
    s.Send(SDL_QUIT, [](SDL_Event&) {});
    EXPECT_TRUE(s.world.QuitRequested());
    EXPECT_EQ(s.heard, (std::vector<std::string>{"key space", "key enter", "quit"}));
}

}  // namespace
