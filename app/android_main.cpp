// cabinet-catch on an Android phone: SDL's Java activity loads the game as libmain.so and calls
// this main (SDL_main.h renames it) on the game's own thread. It
// - asks for landscape (SDL_HINT_ORIENTATIONS) and traps the back button, which then arrives as
//   SDLK_AC_BACK and is answered by the game (close the pause or task screen, pause the level,
//   leave from the start screen) instead of closing the activity;
// - takes the display's size as the game's size, and the safe area from the activity's optional
//   static String field "safeAreaInsets" ("LEFT,TOP,RIGHT,BOTTOM" in pixels; the activity fills
//   it from the display cutout before the game starts);
// - installs the JNI host on the activity of the host contract (docs/android.md) and runs the
//   same frame loop as the desktop (frame_loop.h). Going to the background and back, and a
//   reset render device, reach the game as SDL events there.
// Compiled only for Android; the desktop build sees an empty file.
#ifdef __ANDROID__

#include <SDL.h>
#include <SDL_main.h>
#include <jni.h>

#include <algorithm>
#include <exception>
#include <memory>

#include "app/frame_loop.h"
#include "app/options.h"
#include "engine/host/backends/jni/jni_host.h"
#include "engine/host/host_bridge.h"
#include "engine/log/log.h"
#include "engine/platform/screen.h"

namespace {

constexpr const char* kActivityClass = "org/example/cabinetcatch/GameActivity";

void InstallJniHost() {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    JavaVM* vm = nullptr;
    if (!env || env->GetJavaVM(&vm) != JNI_OK || !vm) {
        engine::Log::Error("Android: no Java VM reachable; the game runs without its host");
        return;
    }
    engine::HostBridge::Install(
        std::make_unique<engine::JniHost>(engine::JniHostDef{.vm = vm, .hostClass = kActivityClass}));
}

// The game's size: the display's, in the landscape the game asks for.
void TakeDisplaySize(Options& options) {
    SDL_DisplayMode mode{};
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || SDL_GetCurrentDisplayMode(0, &mode) != 0) return;
    options.width = std::max(mode.w, mode.h);
    options.height = std::min(mode.w, mode.h);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

int main(int, char*[]) {
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    Options options;
    TakeDisplaySize(options);
    try {
        return RunGame(options, {}, [&] {
            InstallJniHost();
            if (auto text = engine::HostBridge::ReadStaticText("safeAreaInsets")) {
                engine::ScreenInsets insets;
                if (ParseInsets(*text, insets)) engine::Screen::SetSafeAreaInsets(insets);
                else engine::Log::Warning("Android: safeAreaInsets '" + *text + "' is not LEFT,TOP,RIGHT,BOTTOM");
            }
        });
    } catch (const std::exception& e) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "cabinet-catch: %s", e.what());
        return 1;
    }
}

#endif  // __ANDROID__
