/*
 * Keeps one process-wide record of the screen and a counter that tells readers when to fit again.
 * A request made through SetResolution goes to the installed listener, and the stored size stays
 * as it was until ReportSize is called. With no listener the request is reported directly. The
 * state has no lock, so its callers must share one thread.
 */
#include "engine/platform/screen.h"

#include <algorithm>

namespace engine {
namespace {

struct ScreenState {
    int width = 1920;
    int height = 1080;
    float dpi = Screen::kDefaultDpi;
    bool fullScreen = false;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    ScreenInsets safeArea;
    uint64_t changes = 0;
    std::function<void(int, int, bool)> listener;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

bool IsLandscape(ScreenOrientation o) {
    return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
}

bool IsPortrait(ScreenOrientation o) {
    return o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown;
}

// The orientation after the screen took the shape width x height; a square keeps any.
ScreenOrientation FollowShape(ScreenOrientation o, int width, int height) {
    // AutoRotation is neither portrait nor landscape, so the first report that is not square
    // replaces it. A turned phone that already reads PortraitUpsideDown keeps that value when the
    // screen is tall.
    if (height > width && !IsPortrait(o)) return ScreenOrientation::Portrait;
    if (width > height && !IsLandscape(o)) return ScreenOrientation::LandscapeLeft;
    return o;
}

}  // namespace

int Screen::Width() { return State().width; }
int Screen::Height() { return State().height; }
float Screen::Dpi() { return State().dpi; }
bool Screen::FullScreen() { return State().fullScreen; }
ScreenOrientation Screen::Orientation() { return State().orientation; }
bool Screen::IsPortraitShape() { return State().height > State().width; }
ScreenInsets Screen::SafeAreaInsets() { return State().safeArea; }
uint64_t Screen::Changes() { return State().changes; }

void Screen::SetResolution(int width, int height, bool fullScreen) {
    ScreenState& s = State();
    if (width <= 0 || height <= 0) return;
    // Stored before the listener runs, so code it calls already reads the new mode. Changes() does
    // not count a switch of mode alone.
    s.fullScreen = fullScreen;
    if (s.listener) s.listener(width, height, fullScreen);
    else ReportSize(width, height);
}

void Screen::SetOrientation(ScreenOrientation orientation) {
    ScreenState& s = State();
    if (s.orientation != orientation) ++s.changes;
    s.orientation = orientation;
}

void Screen::ReportSize(int width, int height, float dpi) {
    ScreenState& s = State();
    if (width <= 0 || height <= 0) return;
    ScreenOrientation orientation = FollowShape(s.orientation, width, height);
    // Compared before the fields are overwritten, and counted once however many differ: going from
    // 1920x1080 LandscapeLeft to 1080x1920 changes width, height and orientation but adds 1. A new
    // density alone adds nothing.
    if (width != s.width || height != s.height || orientation != s.orientation) ++s.changes;
    s.width = width;
    s.height = height;
    s.orientation = orientation;
    if (dpi > 0.0f) s.dpi = dpi;
}

void Screen::SetSafeAreaInsets(ScreenInsets insets) {
    ScreenState& s = State();
    ScreenInsets clean{std::max(insets.left, 0), std::max(insets.top, 0), std::max(insets.right, 0),
                       std::max(insets.bottom, 0)};
    // The clamped insets are compared, so reporting -5 where 0 is stored is no change.
    if (clean != s.safeArea) ++s.changes;
    s.safeArea = clean;
}

void Screen::OnResolutionRequest(std::function<void(int, int, bool)> listener) {
    State().listener = std::move(listener);
}

}  // namespace engine
