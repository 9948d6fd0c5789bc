#include "app/browser_run.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <exception>
#include <memory>

#include "app/frame_loop.h"
#include "engine/input/lifecycle.h"

namespace {

std::unique_ptr<GameRun>& Run() {
    static std::unique_ptr<GameRun> run;
    return run;
}

// Ends the run with its status, or with 1 after an error that escaped a frame (as the desktop's
// main reports it).
void End(bool failed) {
    emscripten_cancel_main_loop();
    int status = failed ? 1 : Run()->Finish();
    Run().reset();
    TellPageTheRunEnded(status);
}

// One frame; false once the run has ended.
bool Step() {
    try {
        if (Run()->Step()) return true;
        End(false);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cabinet-catch: %s\n", e.what());
        End(true);
    }
    return false;
}

void Frame() {
    static bool first = true;
    if (Step() && first) {
        first = false;
        EM_ASM({
            if (Module.firstFrame) Module.firstFrame();
        });
    }
}

// A hidden page draws no more frames: the frame run here takes the background in before it
// stops, as a phone's game sees it before its system suspends it. Showing the page again is
// taken in by the next animation frame.
EM_BOOL VisibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (!Run()) return EM_FALSE;
    engine::Lifecycle::PostSystemEvents(event->hidden ? engine::LifecycleEvent::Background
                                                      : engine::LifecycleEvent::Foreground);
    if (event->hidden) Step();
    return EM_FALSE;
}

}  // namespace

bool BrowserRunStarted() { return Run() != nullptr; }

void TellPageTheRunEnded(int status) {
    EM_ASM(
        {
            if (Module.gameEnded) Module.gameEnded($0);
        },
        status);
}

int StartInBrowser(const Options& options, engine::Script script, const std::function<void()>& installHost) {
    Run() = std::make_unique<GameRun>(options, std::move(script), installHost);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, VisibilityChanged);
    // 0 frames a second: one step per animation frame; no simulated endless loop, so main
    // returns and the page's runtime stays alive.
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}

#endif
