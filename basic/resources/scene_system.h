// SceneSystem: the framework's static service that replaces the loaded scene, at once or after
// showing the loading panel for a fixed pause. It keeps the name of the scene it switched to last
// and of the scene a switch is under way to.
//
// - Every switch loads in single mode: every top-level scene object that does not survive scene
//   loads is destroyed (at the end of the frame), then the new scene is built. The root object
//   survives, and with it the managers.
// - LoadScene: NextSceneName = name, load, CurSceneName = NextSceneName, NextSceneName = "",
//   `finished` runs, then the unused-asset sweep (ResourceSystem::ClearAllUnsedDataAsync) starts.
// - LoadSceneWithShowLoadUI: pushes the panel registered under GLOBAL_SYSTEM::PATH_PANEL_LOAD
//   (none bound: nothing shows and the switch goes on), NextSceneName = name, and one timer run
//   1.5 s of scaled time later loads the scene, moves the names and runs `finished`. No asset
//   sweep on this path, and the loading panel stays on the stack until the game pops it. The
//   pause stands still while the time scale is 0 or the root object is paused.
// - A scene the build does not know: the engine logs the failed load and nothing changes —
//   CurSceneName keeps naming the scene that is really loaded, NextSceneName goes back to the
//   newest waiting switch (empty when none) and `finished` does not run (it would report a
//   switch that never happened).
// - Switches started while a delayed one waits each run their own steps when their time comes;
//   each loads the scene it was given and CurSceneName names that scene. NextSceneName names the
//   newest switch still waiting, so it is empty only once no switch is under way.
// Main thread only. The delayed path needs the root object's managers (its first frame is over).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/world.h"

namespace QORVA::Basic {

class SceneSystem {
public:
    SceneSystem() = delete;

    static const std::string& CurSceneName() { return s_curSceneName; }
    static const std::string& NextSceneName() { return s_nextSceneName; }
    // The engine's active scene (name and build index).
    static const engine::Scene& GetCurScene();

    static void LoadScene(const std::string& name, std::function<void()> finished = {});
    static void LoadScene(int buildIndex, std::function<void()> finished = {});
    static void LoadSceneWithShowLoadUI(const std::string& name, std::function<void()> finished = {});

    // Back to the state before the first switch (for a new world).
    static void Reset();

private:
    // Loads in single mode and moves the names; true when the engine loaded the scene.
    static bool Switch(const std::string& name);
    // Forgets a waiting delayed switch; false when it was no longer waiting.
    static bool Drop(uint64_t id);
    static void NameNewestPending();

    struct Pending {
        uint64_t id;
        std::string name;
    };

    static inline std::string s_curSceneName;
    static inline std::string s_nextSceneName;
    static inline std::vector<Pending> s_pending;  // delayed switches waiting, oldest first
    static inline uint64_t s_nextPendingId = 1;
};

}  // namespace QORVA::Basic
