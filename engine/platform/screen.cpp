#include "engine/platform/screen.h"

namespace engine {
namespace {

struct ScreenState {
    int width = 1920;
    int height = 1080;
    float dpi = 96.0f;
    bool fullScreen = false;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    std::function<void(int, int, bool)> listener;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

}  // namespace

int Screen::Width() { return State().width; }
int Screen::Height() { return State().height; }
float Screen::Dpi() { return State().dpi; }
bool Screen::FullScreen() { return State().fullScreen; }
ScreenOrientation Screen::Orientation() { return State().orientation; }

void Screen::SetResolution(int width, int height, bool fullScreen) {
    ScreenState& s = State();
    if (width <= 0 || height <= 0) return;
    s.width = width;
    s.height = height;
    s.fullScreen = fullScreen;
    if (s.listener) s.listener(width, height, fullScreen);
}

void Screen::SetOrientation(ScreenOrientation orientation) { State().orientation = orientation; }

void Screen::ReportSize(int width, int height, float dpi) {
    State().width = width;
    State().height = height;
    State().dpi = dpi;
}

void Screen::OnResolutionRequest(std::function<void(int, int, bool)> listener) {
    State().listener = std::move(listener);
}

}  // namespace engine
