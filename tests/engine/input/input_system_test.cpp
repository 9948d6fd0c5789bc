// SDL events as the player's input: touches and the mouse press buttons through the event
// system, touch-emulated mouse events do not count twice, keys press their bound buttons, and
// closing the window asks the world to quit; the app's background and foreground, the back key
// and a lost render device reach the game without a window too.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "engine/input/lifecycle.h"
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
        listener = b.AddListener([this] { ++clicks; });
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
    engine::ButtonListener listener;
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

TEST(InputSystem, AppEventsAndTheBackKeyBecomeLifecycleNotificationsAndPressNoButton) {
    InputScene s;
    std::vector<engine::LifecycleEvent> told;
    auto subscription = engine::Lifecycle::Subscribe([&](engine::LifecycleEvent e) { told.push_back(e); });
    s.Send(SDL_APP_WILLENTERBACKGROUND, [](SDL_Event&) {});  // only the "did" events count
    s.Send(SDL_APP_DIDENTERBACKGROUND, [](SDL_Event&) {});
    s.Send(SDL_APP_DIDENTERFOREGROUND, [](SDL_Event&) {});
    s.Send(SDL_KEYDOWN, [](SDL_Event& e) { e.key.keysym.sym = SDLK_AC_BACK; });
    s.Send(SDL_KEYDOWN, [](SDL_Event& e) { e.key.keysym.sym = SDLK_BACKSPACE; });  // a desktop's back
    s.input.PressKey("AC_BACK");                                                   // the script's way
    auto window = [&](Uint8 what) { s.Send(SDL_WINDOWEVENT, [&](SDL_Event& e) { e.window.event = what; }); };
    window(SDL_WINDOWEVENT_RESTORED);  // not minimised before: no foreground
    window(SDL_WINDOWEVENT_MINIMIZED);
    window(SDL_WINDOWEVENT_RESTORED);
    using E = engine::LifecycleEvent;
    EXPECT_EQ(told,
              (std::vector<E>{E::Background, E::Foreground, E::Back, E::Back, E::Back, E::Background, E::Foreground}));
    EXPECT_EQ(s.clicks, 0) << "the back key is no button binding";
    EXPECT_EQ(s.heard, (std::vector<std::string>{"key AC_BACK", "key AC_BACK"}))
        << "the recorder hears the player's back key";
    subscription.Reset();
    s.input.PressKey("AC_BACK");
    EXPECT_EQ(told.size(), 7u) << "a dropped subscription hears nothing";
}

TEST(InputSystem, QueuedAppEventsAreDeliveredHeadlessInTheNextFrame) {
    InputScene s;
    std::vector<engine::LifecycleEvent> told;
    auto subscription = engine::Lifecycle::Subscribe([&](engine::LifecycleEvent e) { told.push_back(e); });
    SDL_Event e{};
    e.type = SDL_APP_DIDENTERBACKGROUND;
    SDL_PushEvent(&e);
    s.Frame();
    EXPECT_EQ(told, (std::vector<engine::LifecycleEvent>{engine::LifecycleEvent::Background}));
}

TEST(InputSystem, ALostRenderDeviceDropsTheTexturesWhichAreMadeAgainWhenDrawn) {
    InputScene s;
    auto& canvas = *s.world.FindComponent<engine::Canvas>();
    auto& picture = test::AddBox(canvas.Owner(), "Picture", 100, 0, 100, 100).AddComponent<engine::Image>();
    picture.sprite = test::TwoToneSprite(20, 20, "#ff0000", "#ff0000");
    s.Frame();
    ASSERT_GT(s.video->Textures().Size(), 0u);
    for (Uint32 type : {SDL_RENDER_TARGETS_RESET, SDL_RENDER_DEVICE_RESET}) {
        s.Send(type, [](SDL_Event&) {});
        EXPECT_EQ(s.video->Textures().Size(), 0u) << "event " << type;
        s.Frame();
        EXPECT_GT(s.video->Textures().Size(), 0u);
        EXPECT_EQ(s.Pixel(150, 50), (engine::Rgba8{255, 0, 0, 255}));
    }
}

}  // namespace
