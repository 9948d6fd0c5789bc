/*
 * Runs the life of the root object: creation on demand, start of the managers on the first frame,
 * the per-frame pass and teardown. The registry list and the three callback events must stay in
 * step, since GetManager reads the list while init, update and clear go through the events. Start
 * leads to DOTO, which fills the registry before initialising it and only then runs the first
 * action. DestroySelf and ExitGame both go through Clear, which empties the events and drops the
 * registry.
 */
#include "basic/core/game_manager.h"

#include <algorithm>

#include "basic/core/manager_internal.h"
#include "basic/module.h"
#include "basic/ui/ui_manager.h"
#include "engine/log/log.h"
#include "engine/platform/screen.h"
#include "engine/scene/world.h"

namespace QORVA::Basic {

std::mutex GameManager::m_lock;
engine::Ref<GameManager> GameManager::m_instance;

namespace {
// Plain functions, because ManagerEvent matches entries by function pointer: RemoveManager must
// pass the same address that AddCallbacks registered.
void RunInit(ManagerBase& m) { detail::ManagerAccess::Init(m); }
void RunUpdate(ManagerBase& m) { m.IUpdate(); }
void RunClear(ManagerBase& m) { detail::ManagerAccess::Clear(m); }
}  // namespace

void GameManager::Describe(engine::ClassBuilder<GameManager>& c) {
    c.Base<engine::Component>();
    c.ComponentFactory();
}

// The first test skips the lock once a root exists. The second, under the lock, keeps a caller
// that waited there from making another root.
GameManager& GameManager::Instance() {
    if (m_instance) return *m_instance;
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_instance) {
        engine::SceneObject& object = engine::World::Current().CreateObject("GameManager");
        std::unique_ptr<GameManager> root(new GameManager());
        m_instance = root.get();
        object.AddComponent(std::move(root));
        object.SetSurvivesSceneLoads(true);
    }
    return *m_instance;
}

// Stores the work instead of doing it, because GetManager throws for UIManager until DOTO has
// filled the registry. The first call wins; later ones are ignored until Clear empties the slot.
void GameManager::AddFirstAct(std::function<void()> action, engine::Vec2 uiResolution, std::string uiAssembly) {
    if (onFirst) return;
    onFirst = [this, action = std::move(action), uiResolution, uiAssembly = std::move(uiAssembly)] {
        int width = int(uiResolution.x), height = int(uiResolution.y);
        engine::Screen::SetResolution(width, height, true);
        GetManager<UIManager>().SetUIResolution(uiResolution);
        GetManager<UIManager>().GetAllUIPanel(uiAssembly);
        // Only a width greater than the height gives landscape: 1920 by 1080 is LandscapeLeft,
        // while 1080 by 1920 and a square 1080 by 1080 are Portrait.
        engine::Screen::SetOrientation(uiResolution.x > uiResolution.y ? engine::ScreenOrientation::LandscapeLeft
                                                                       : engine::ScreenOrientation::Portrait);
        if (action) action();
    };
}

void GameManager::AddFinishAct(std::function<void()> action) {
    if (!onFinish) onFinish = std::move(action);
}

void GameManager::Start() {
    if (m_instance.Get() == this) {
        DOTO();
    } else {
        engine::World::Current().Destroy(Owner());
    }
}

void GameManager::Update() {
    if (m_pause) return;
    onUpdate.Run();
}

void GameManager::OnDestroy() {
    // A duplicate placed in a scene by hand must not take the registered root down with it.
    if (m_instance.Get() != this) return;
    engine::Log::Info("GameManager: the root object's destruction hook ran");
    DestroySelf();
}

// A pause requested before the first frame is undone here. An exception from a manager's
// initialisation leaves the first action unrun.
void GameManager::DOTO() {
    m_pause = false;
    FindManagersFromQORVA();
    onInit.Run();
    if (onFirst) onFirst();
}

void GameManager::FindManagersFromQORVA() {
    m_allManagerList = std::make_unique<std::vector<std::shared_ptr<ManagerBase>>>();
    m_allManagerList->reserve(8);
    ++s_registryVersion;

    const engine::ClassInfo* managerBase = engine::FindClass<ManagerBase>();
    std::vector<std::shared_ptr<ManagerBase>> found;
    for (const engine::ClassInfo* info : RegisterModule().Classes()) {
        if (!info->IsPublic() || info == managerBase || !managerBase || !info->IsA(*managerBase)) continue;
        if (auto m = info->Create<ManagerBase>()) found.push_back(std::move(m));
    }
    // Negative means x ranks higher: for x TOP (2) and y BOT (0), 0 - 2 is -2, so x goes first.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& x, const auto& y) { return int(y->PriorityType()) - int(x->PriorityType()) < 0; });
    // Initialisation waits for onInit.Run in DOTO, so all the managers found are registered before
    // the first InitData runs.
    for (auto& m : found) AddManager(m, false);
    engine::Log::Info("获取QORVA-Basic内部程序集中全体继承ManagerBase类对象创建实例缓存个数:" +
                      std::to_string(m_allManagerList->size()));
}

void GameManager::AddCallbacks(const std::shared_ptr<ManagerBase>& manager) {
    onInit.Add(manager, &RunInit);
    onUpdate.Add(manager, &RunUpdate);
    onClear.Add(manager, &RunClear);
}

void GameManager::AddManager(std::shared_ptr<ManagerBase> manager, bool needInitNow) {
    bool registered = manager && m_allManagerList &&
                      std::any_of(m_allManagerList->begin(), m_allManagerList->end(),
                                  [&](auto& m) { return m.get() == manager.get(); });
    if (!manager || registered) {
        // Through a plain pointer: typeid of the shared pointer's operator* is taken as a call
        // that has side effects (clang warns).
        const ManagerBase* named = manager.get();
        const engine::ClassInfo* info = named ? engine::FindClass(typeid(*named)) : nullptr;
        throw FrameworkException("AddManager() is error! ClassName:" + (info ? info->FullName() : std::string()));
    }
    if (!m_allManagerList) m_allManagerList = std::make_unique<std::vector<std::shared_ptr<ManagerBase>>>();
    m_allManagerList->push_back(manager);
    ++s_registryVersion;
    AddCallbacks(manager);
    if (needInitNow) {
        detail::ManagerAccess::InitData(*manager);
        manager->isInit = true;
    }
}

void GameManager::AddNoQORVA(std::shared_ptr<ManagerBase> manager, const std::string& moduleName,
                             const std::string& fullName, bool needInitNow) {
    // Tested before null: AddManagerNoQORVA creates nothing for this module, so testing null first
    // would hide this more specific message.
    if (moduleName == "QORVA-Basic")
        throw FrameworkException("不允许添加QORVA-Basic内部程序集中的管理器脚本!  manager=" + fullName);
    if (!manager) throw FrameworkException("AddManager() is error! ClassName:" + fullName);
    if (!m_allManagerList) m_allManagerList = std::make_unique<std::vector<std::shared_ptr<ManagerBase>>>();
    m_allManagerList->push_back(manager);
    ++s_registryVersion;
    AddCallbacks(manager);
    if (needInitNow) detail::ManagerAccess::Init(*manager);
    engine::Log::Info("添加 " + moduleName + " 外部程序集中继承ManagerBase类对象 : " + fullName);
}

void GameManager::ThrowGetManager(const std::string& fullName) {
    throw FrameworkException("GetManager() is error! T:" + fullName);
}

void GameManager::RemoveManager(ManagerBase& manager) {
    if (!m_allManagerList) throw FrameworkException("RemoveManager() is error!");
    auto& list = *m_allManagerList;
    for (size_t i = list.size(); i-- > 0;) {
        if (list[i].get() != &manager) continue;
        std::shared_ptr<ManagerBase> keep = list[i];  // alive until it is cleared
        list.erase(list.begin() + std::ptrdiff_t(i));
        // Bumped before ClearData runs, so a GetManager call made from there walks the list again
        // instead of returning the removed manager from its memo.
        ++s_registryVersion;
        onInit.Remove(manager, &RunInit);
        onUpdate.Remove(manager, &RunUpdate);
        detail::ManagerAccess::ClearData(manager);
        manager.isInit = false;
        onClear.Remove(manager, &RunClear);
        return;
    }
    throw FrameworkException("RemoveManager() is error!");
}

// The registry is dropped last: managers can still find each other while clearing, and the finish
// action can still call GetManager, though it gets managers already cleared.
void GameManager::Clear() {
    m_pause = true;
    onClear.Run();
    onFirst = nullptr;
    onUpdate.Clear();
    onClear.Clear();
    onInit.Clear();
    if (onFinish) {
        // Moved out before the call, so a Clear made from inside the action finds the slot empty
        // and does not run it again.
        auto finish = std::move(onFinish);
        onFinish = nullptr;
        finish();
    }
    m_allManagerList.reset();
    ++s_registryVersion;
}

// Resetting the reference makes a later OnDestroy of this object return at its first test, and
// lets Instance create a new root.
void GameManager::DestroySelf() {
    engine::Log::Info("触发DestroySelf函数");
    Clear();
    if (GameManager* instance = m_instance.Get()) {
        engine::World::Current().Destroy(instance->Owner());
        m_instance.Reset();
    }
}

void GameManager::ExitGame() {
    engine::Log::Info("ExitGame");
    Clear();
    engine::World::Current().RequestQuit("exit");
}

}  // namespace QORVA::Basic
