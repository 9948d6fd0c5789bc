// Screen: the size, orientation and density the game runs at. The window (or the off-screen
// target) follows SetResolution; code reads the values back from here.
#pragma once

#include <functional>

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

class Screen {
public:
    static int Width();
    static int Height();
    static float Dpi();
    static bool FullScreen();
    static ScreenOrientation Orientation();

    // Asks for a resolution; the window or off-screen target resizes to it.
    static void SetResolution(int width, int height, bool fullScreen);
    static void SetOrientation(ScreenOrientation orientation);
    // What the display really gives (the window reports resizes here); no notification.
    static void ReportSize(int width, int height, float dpi = 96.0f);

    // Called with (width, height) after SetResolution; the window installs it.
    static void OnResolutionRequest(std::function<void(int, int, bool)> listener);
};

}  // namespace engine
