// GameManager: the one root object of the running game — a component on the scene object
// "GameManager", which survives scene loads. It owns the registry of managers.
//
// - Instance creates the root on first use. On the root's first frame (Start) the six framework
//   managers are created in declaration order, stably sorted by priority (MessageManager,
//   UpdateManager, Audio2DManager, PrefabManager, TimeManager, UIManager), initialised in that
//   order, and the first action runs.
// - Every frame, unless paused, each manager's IUpdate runs in registration order. An exception
//   from one ends that frame's pass (the engine logs it); the next frame starts from the first.
// - Stepped tasks of the framework (asynchronous loads, dialog typing) run on this component;
//   they keep running while paused and end when the root is destroyed.
// - Clear: pause, every manager's Clear in registration order, callbacks emptied, the finish
//   action run once, the registry dropped.
// - A root component that is not the registered instance destroys its own object on its first
//   frame; its destruction leaves the registered root alone.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "basic/core/framework_exception.h"
#include "basic/core/manager_base.h"
#include "basic/core/manager_event.h"
#include "engine/math/vector.h"
#include "engine/reflect/module.h"
#include "engine/scene/component.h"

namespace QORVA::Basic {

// The dotted full name of a described class ("QORVA.Basic.UIManager", "LevelMgr").
template <class T>
std::string FullNameOf() {
    const engine::ClassInfo* info = engine::FindClass<T>();
    return info ? info->FullName() : typeid(T).name();
}

class GameManager : public engine::Component {
public:
    ~GameManager() override { ++s_registryVersion; }
    static GameManager& Instance();

    void AddFirstAct(std::function<void()> action, engine::Vec2 uiResolution, std::string uiAssembly);
    void AddFinishAct(std::function<void()> action);

    template <class T>
    void AddManagerNoQORVA(bool needInitNow);

    // The first registered manager that is a T. Allocates nothing.
    template <class T>
    T& GetManager() const;

    void RemoveManager(ManagerBase& manager);
    void PauseGame(bool pause) { m_pause = pause; }
    bool IsPaused() const { return m_pause; }
    size_t ManagerCount() const { return m_allManagerList ? m_allManagerList->size() : 0; }

    void Clear();
    void DestroySelf();
    void ExitGame();

    static void Describe(engine::ClassBuilder<GameManager>& c);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    friend class engine::FactoryAccess;  // the default factory
    GameManager() = default;

    void FindManagersFromQORVA();
    void AddManager(std::shared_ptr<ManagerBase> manager, bool needInitNow);
    void AddNoQORVA(std::shared_ptr<ManagerBase> manager, const std::string& moduleName, const std::string& fullName,
                    bool needInitNow);
    void AddCallbacks(const std::shared_ptr<ManagerBase>& manager);
    void DOTO();
    [[noreturn]] static void ThrowGetManager(const std::string& fullName);

    static std::mutex m_lock;
    static engine::Ref<GameManager> m_instance;
    // Bumped whenever any root's registry changes (or a root goes); GetManager's per-class
    // memo is valid only for the version it was taken at.
    static inline uint64_t s_registryVersion = 1;

    std::function<void()> onFirst;
    std::function<void()> onFinish;
    bool m_pause = false;
    ManagerEvent onInit;
    ManagerEvent onUpdate;
    ManagerEvent onClear;
    std::unique_ptr<std::vector<std::shared_ptr<ManagerBase>>> m_allManagerList =
        std::make_unique<std::vector<std::shared_ptr<ManagerBase>>>();
};

template <class T>
T& GameManager::GetManager() const {
    // The walk is the rule; its answer is remembered per class until a registry changes, so the
    // usual call is two comparisons instead of a dynamic_cast per manager.
    struct Memo {
        const GameManager* root = nullptr;
        uint64_t version = 0;
        T* found = nullptr;
    };
    static Memo memo;
    if (memo.root == this && memo.version == s_registryVersion) return *memo.found;
    if (m_allManagerList)
        for (auto& m : *m_allManagerList)
            if (auto* t = dynamic_cast<T*>(m.get())) {
                memo = {this, s_registryVersion, t};
                return *t;
            }
    ThrowGetManager(FullNameOf<T>());
}

template <class T>
void GameManager::AddManagerNoQORVA(bool needInitNow) {
    const engine::ClassInfo* info = engine::FindClass<T>();
    std::string moduleName = info && info->GetModule() ? info->GetModule()->Name() : std::string();
    std::shared_ptr<ManagerBase> manager;
    if (info && moduleName != "QORVA-Basic") manager = info->Create<ManagerBase>();
    AddNoQORVA(std::move(manager), moduleName, FullNameOf<T>(), needInitNow);
}

}  // namespace QORVA::Basic
