// World: every scene object of the running program, the frame loop's order, deferred destroys,
// stepped tasks and the scenes the program knows by name.
//
// One world exists at a time (World::Current()). A frame, in order:
//   1. time advances from the clock
//   2. Input hooks (input events, host messages)
//   3. Start of components that have not started
//   4. Update of every active, enabled component, in creation order
// Steps 3 and 4 walk short lists, not every component: the components still to start, and those
// whose class may have an Update of its own (one found to keep the base's empty Update leaves
// the list after that call). Both lists are in creation order and are closed up as they are
// walked, so a frame costs nothing for a component that has started and has no Update.
//   5. the stepped-task pass
//   6. Animate hooks, 7. Render hooks, 8. Gui hooks, 9. Present hooks
//   10. deferred destroys (OnDisable, OnDestroy, then freed)
// Components added during a frame start in the next one. Hooks may create and destroy freely:
// nothing is freed before step 10, so raw pointers stay valid for the rest of the frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/scene/world_system.h"
#include "engine/tasks/task_scheduler.h"

namespace engine {

class Clock;

enum class FramePhase { Input, Animate, Render, Gui, Present };

struct Scene {
    std::string name;
    int buildIndex = -1;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();

    // --- Objects
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    // First active object with that name, searched depth-first over the top-level objects.
    SceneObject* Find(std::string_view name) const;
    template <class T>
    T* FindComponent() const {
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c); t && !c->destroyRequested_ && c->Owner().ActiveInHierarchy()) return t;
        return nullptr;
    }
    size_t RootCount() const { return roots_.size(); }
    SceneObject& Root(size_t index) const { return *roots_[index]; }

    // --- Frames
    void RunFrame(Clock& clock);
    // Runs the deferred destroys now; the frame loop does this at the end of every frame. Called
    // from inside a frame it does nothing: the frame's own flush at its end frees them.
    void FlushDestroys();
    // Rises whenever the deferred destroy frees objects or components. Plain pointers taken from
    // Refs stay valid while it reads the same: a pass over thousands of objects can walk them so
    // instead of testing each Ref's liveness cell in every frame.
    uint64_t Frees() const { return frees_; }
    using HookId = uint64_t;
    HookId AddFrameHook(FramePhase phase, std::function<void()> hook);
    void RemoveFrameHook(HookId id);
    TaskScheduler& Tasks() { return tasks_; }

    void RequestQuit(std::string reason);
    bool QuitRequested() const { return quitRequested_; }
    const std::string& QuitReason() const { return quitReason_; }

    // --- Scenes
    // The scenes in build order (their index is the build index) and what builds one by name.
    void SetBuildScenes(std::vector<std::string> names);
    void SetSceneBuilder(std::function<void(World&, const Scene&)> builder);
    const std::vector<std::string>& BuildScenes() const { return buildScenes_; }
    // Single mode: every top-level object that does not survive scene loads is destroyed, then
    // the scene is built. Returns false (and changes nothing) for a scene the world does not know.
    bool LoadScene(const std::string& name);
    bool LoadScene(int buildIndex);
    const Scene& ActiveScene() const { return activeScene_; }

    // --- Named layers: "Default" is 0 and "UI" is 1; other names get the next free index.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);

    // --- Systems (world_system.h)
    template <class S>
    S& System() {
        static_assert(std::is_base_of_v<WorldSystem, S>);
        const size_t index = detail::WorldSystemIndex<S>();
        if (systems_.size() <= index) systems_.resize(index + 1);
        if (!systems_[index]) systems_[index] = std::make_unique<S>(*this);
        return static_cast<S&>(*systems_[index]);
    }
    template <class S>
    S* FindSystem() const {
        const size_t index = detail::WorldSystemIndex<S>();
        return index < systems_.size() ? static_cast<S*>(systems_[index].get()) : nullptr;
    }

private:
    friend class SceneObject;
    friend class Component;
    friend class Transform;

    void Register(Component& component);
    void CallHook(Component& component, void (Component::*hook)(), const char* hookName);
    void RunHooks(FramePhase phase);
    // Drops the entries of `list` in [kept, walked): the walked ones that it no longer keeps.
    static void CloseUp(std::vector<Component*>& list, size_t kept, size_t walked);
    void RemoveRoot(SceneObject& object, std::unique_ptr<SceneObject>& out);
    void CollectSubtree(SceneObject& object, std::vector<SceneObject*>& out);

    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<Component*> components_;  // creation order; entries removed when freed
    std::vector<Component*> starting_;    // not started yet, creation order
    std::vector<Component*> updating_;    // may have an Update of their own, creation order
    std::vector<Ref<SceneObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    struct Hook {
        HookId id;
        FramePhase phase;
        // Shared so that a pass can hold a hook while it runs without copying the function.
        std::shared_ptr<std::function<void()>> fn;
    };
    std::vector<Hook> hooks_;
    HookId nextHook_ = 1;
    int hookDepth_ = 0;
    TaskScheduler tasks_;
    std::vector<std::unique_ptr<WorldSystem>> systems_;  // by WorldSystemIndex
    std::vector<std::string> buildScenes_;
    std::function<void(World&, const Scene&)> sceneBuilder_;
    Scene activeScene_;
    bool quitRequested_ = false;
    std::string quitReason_;
    bool shuttingDown_ = false;
    bool inFrame_ = false;  // RunFrame is walking its lists: nothing may be freed
    uint64_t frees_ = 0;
};

}  // namespace engine
