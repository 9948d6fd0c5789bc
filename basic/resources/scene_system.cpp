/*
 * Switches scenes by name, at once or from a timer behind the loading panel. Both ways end in
 * Switch, which loads and then works out the next scene's name again from the list of waiting
 * switches. A delayed switch enters that list first, and its timer takes the entry out before
 * loading.
 */
#include "basic/resources/scene_system.h"

#include "basic/core/game_manager.h"
#include "basic/core/time_manager.h"
#include "basic/resources/global_system.h"
#include "basic/resources/resource_system.h"
#include "basic/ui/ui_manager.h"
#include "engine/log/log.h"

namespace QORVA::Basic {
namespace {

// The pause behind the loading panel, in seconds of scaled time.
constexpr float kLoadPanelSeconds = 1.5f;

}  // namespace

const engine::Scene& SceneSystem::GetCurScene() { return engine::World::Current().ActiveScene(); }

void SceneSystem::NameNewestPending() { s_nextSceneName = s_pending.empty() ? std::string() : s_pending.back().name; }

// Entries are matched by id, as the same scene may be waiting twice and a match by name would
// forget both.
bool SceneSystem::Drop(uint64_t id) {
    bool found = std::erase_if(s_pending, [&](const Pending& p) { return p.id == id; }) != 0;
    NameNewestPending();
    return found;
}

bool SceneSystem::Switch(const std::string& name) {
    bool loaded = engine::World::Current().LoadScene(name);
    if (loaded) s_curSceneName = name;
    // This runs after a failed load too, replacing the name the caller set. With A and B still
    // waiting, in that order, the next name becomes B.
    NameNewestPending();
    return loaded;
}

void SceneSystem::LoadScene(const std::string& name, std::function<void()> finished) {
    s_nextSceneName = name;
    if (!Switch(name)) return;
    if (finished) finished();
    ResourceSystem::ClearAllUnsedDataAsync();
}

void SceneSystem::LoadScene(int buildIndex, std::function<void()> finished) {
    const auto& scenes = engine::World::Current().BuildScenes();
    if (buildIndex < 0 || size_t(buildIndex) >= scenes.size()) {
        engine::Log::Error("LoadScene() is error! buildIndex=" + std::to_string(buildIndex) + " (the build has " +
                           std::to_string(scenes.size()) + " scene(s))");
        return;
    }
    LoadScene(std::string(scenes[size_t(buildIndex)]), std::move(finished));
}

void SceneSystem::LoadSceneWithShowLoadUI(const std::string& name, std::function<void()> finished) {
    GameManager& root = GameManager::Instance();
    root.GetManager<UIManager>().PushUIPanel(GLOBAL_SYSTEM::PATH_PANEL_LOAD);
    s_nextSceneName = name;
    uint64_t id = s_nextPendingId++;
    s_pending.push_back({id, name});
    auto timer = root.GetManager<TimeManager>().AddTimeCallback(
        [id, name, finished = std::move(finished)] {
            // Dropping first keeps Switch from naming this scene as still waiting.
            if (!Drop(id)) return;  // the names were reset meanwhile
            if (Switch(name) && finished) finished();
        },
        kLoadPanelSeconds, 1, -1.0f, false);
    // A refused timer never runs its callback, so the entry is withdrawn here; otherwise
    // NextSceneName would go on naming this scene.
    if (!timer) {
        Drop(id);
        engine::Log::Error("LoadSceneWithShowLoadUI() is error! sceneName=" + name +
                           " (the timer manager refused the switch's timer; it has been cleared)");
    }
}

// The id counter keeps counting: if it restarted at 1, a timer left from before the reset could
// match a new entry.
void SceneSystem::Reset() {
    s_curSceneName.clear();
    s_nextSceneName.clear();
    s_pending.clear();
}

}  // namespace QORVA::Basic
