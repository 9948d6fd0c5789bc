// Screen: the size, orientation, density and safe area the game runs at. The video output (the
// window or the off-screen target) reports what the display really gives; code reads the values
// back from here, on the main thread.
//
// - Orientation follows the screen's shape: a report that makes the screen taller than wide
//   while the orientation is a landscape one (or wider than tall while it is a portrait one)
//   switches it to Portrait (or LandscapeLeft), as a phone's rotation does. SetOrientation
//   records what the game asks for; a later report of another shape overrides it again.
// - The safe area is the part of the screen that no notch, rounded corner or system bar covers,
//   given as insets in pixels from each edge; layout keeps what must be seen inside it.
// - Changes() counts the changes of size, orientation and safe area: a reader that fits itself
//   to the screen (camera fitting, the UI root) remembers the count it fitted for and fits
//   again when it differs. A report that changes nothing does not count.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

// Pixels covered at each edge of the screen.
struct ScreenInsets {
    int left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(ScreenInsets, ScreenInsets) = default;
};

class Screen {
public:
    static constexpr float kDefaultDpi = 96.0f;

    static int Width();
    static int Height();
    static float Dpi();
    static bool FullScreen();
    static ScreenOrientation Orientation();
    // True when the screen is taller than wide.
    static bool IsPortraitShape();
    static ScreenInsets SafeAreaInsets();
    static uint64_t Changes();

    // Asks for a resolution; the window or off-screen target resizes to it.
    static void SetResolution(int width, int height, bool fullScreen);
    static void SetOrientation(ScreenOrientation orientation);
    // What the display really gives (the output reports every resize here); no notification.
    // A density of 0 or less keeps the one known.
    static void ReportSize(int width, int height, float dpi = 0.0f);
    // The covered edges (a notch); negative insets count as 0. Kept across resizes.
    static void SetSafeAreaInsets(ScreenInsets insets);

    // Called with (width, height) after SetResolution; the window installs it.
    static void OnResolutionRequest(std::function<void(int, int, bool)> listener);
};

}  // namespace engine
