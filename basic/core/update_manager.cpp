/*
 * Keeps per-frame functions under unique IDs and calls them until they finish. AddUpdate draws an
 * ID and stores the entry, IUpdate passes over the list, and RemoveUpdate finds an entry by its
 * ID. InitData has to create the list first; without it AddUpdate returns 0.
 */
#include "basic/core/update_manager.h"

#include "engine/random/random.h"

namespace QORVA::Basic {

int UpdateCallback::DrawID() { return engine::HashText32(engine::Random::NewGuidText()); }

void UpdateManager::Describe(engine::ClassBuilder<UpdateManager>& c) {
    c.Base<ManagerBase>();
    c.DefaultFactory<ManagerBase>();
}

void UpdateManager::InitData() { _allUpdateCallbackList.Create(10); }

void UpdateManager::ClearData() { _allUpdateCallbackList.Drop(); }

int UpdateManager::DrawFreeID() const {
    int id = UpdateCallback::DrawID();
    while (id == 0 || _allUpdateCallbackList.AnyLive([id](const UpdateCallback& c) { return c.ID() == id; }))
        id = UpdateCallback::DrawID();
    return id;
}

int UpdateManager::AddUpdate(std::function<bool()> func) { return AddUpdate(nullptr, std::move(func)); }

int UpdateManager::AddUpdate(engine::Ref<engine::Object> owner, std::function<bool()> func) {
    // The Exists test also guards the next statement, which dereferences the result of Add, null
    // while there is no list.
    if (!func || !_allUpdateCallbackList.Exists()) return 0;
    return _allUpdateCallbackList.Add(DrawFreeID(), std::move(func), std::move(owner))->ID();
}

bool UpdateManager::RemoveUpdate(int id) {
    return _allUpdateCallbackList.RemoveNewest([id](const UpdateCallback& c) { return c.ID() == id; });
}

size_t UpdateManager::Count() const { return _allUpdateCallbackList.Count(); }

void UpdateManager::IUpdate() {
    // The owner is tested first, so a function holding a plain pointer to a dead owner is not
    // called.
    _allUpdateCallbackList.Pass([](UpdateCallback& c) { return c.OwnerGone() || c.Func()(); });
}

}  // namespace QORVA::Basic
