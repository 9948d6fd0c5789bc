#include "basic/core/update_manager.h"

#include "engine/random/random.h"

namespace QORVA::Basic {

UpdateCallback::UpdateCallback(std::function<bool()> func)
    : m_id(engine::HashText32(engine::Random::NewGuid())), m_func(std::move(func)) {}

void UpdateManager::Describe(engine::ClassBuilder<UpdateManager>& c) {
    c.Base<ManagerBase>();
    c.Factory<ManagerBase>([] { return std::unique_ptr<UpdateManager>(new UpdateManager()); });
}

void UpdateManager::InitData() { _allUpdateCallbackList.Create(); }

void UpdateManager::ClearData() { _allUpdateCallbackList.Drop(); }

int UpdateManager::AddUpdate(std::function<bool()> func) {
    if (!func) return 0;
    UpdateCallback* added = _allUpdateCallbackList.Add(std::move(func));
    return added ? added->ID() : 0;
}

bool UpdateManager::RemoveUpdate(int id) {
    return _allUpdateCallbackList.RemoveNewest([id](const UpdateCallback& c) { return c.ID() == id; });
}

size_t UpdateManager::Count() const { return _allUpdateCallbackList.Count(); }

void UpdateManager::IUpdate() {
    _allUpdateCallbackList.Pass([](UpdateCallback& c) { return c.Func()(); });
}

}  // namespace QORVA::Basic
