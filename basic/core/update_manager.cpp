#include "basic/core/update_manager.h"

#include <algorithm>

#include "engine/random/random.h"

namespace QORVA::Basic {

UpdateCallback::UpdateCallback(std::function<bool()> func)
    : m_id(engine::HashText32(engine::Random::NewGuid())), m_func(std::move(func)) {}

void UpdateManager::Describe(engine::ClassBuilder<UpdateManager>& c) {
    c.Base<ManagerBase>();
    c.Factory<ManagerBase>([] { return std::unique_ptr<UpdateManager>(new UpdateManager()); });
}

void UpdateManager::InitData() {
    _allUpdateCallbackList = std::make_unique<std::deque<UpdateCallback>>();
}

void UpdateManager::ClearData() {
    if (m_passDepth > 0) m_retired = std::move(_allUpdateCallbackList);
    _allUpdateCallbackList.reset();
}

int UpdateManager::AddUpdate(std::function<bool()> func) {
    if (!func || !_allUpdateCallbackList) return 0;
    _allUpdateCallbackList->emplace_back(std::move(func));
    return _allUpdateCallbackList->back().ID();
}

bool UpdateManager::RemoveUpdate(int id) {
    if (!_allUpdateCallbackList) return false;
    auto& list = *_allUpdateCallbackList;
    for (size_t i = list.size(); i-- > 0;) {
        if (list[i].m_removed || list[i].m_id != id) continue;
        if (m_passDepth > 0) list[i].m_removed = true;
        else list.erase(list.begin() + std::ptrdiff_t(i));
        return true;
    }
    return false;
}

size_t UpdateManager::Count() const {
    if (!_allUpdateCallbackList) return 0;
    return size_t(std::count_if(_allUpdateCallbackList->begin(), _allUpdateCallbackList->end(),
                                [](const UpdateCallback& c) { return !c.m_removed; }));
}

void UpdateManager::Compact() {
    if (_allUpdateCallbackList)
        std::erase_if(*_allUpdateCallbackList, [](const UpdateCallback& c) { return c.m_removed; });
    m_retired.reset();
}

void UpdateManager::IUpdate() {
    if (!_allUpdateCallbackList || _allUpdateCallbackList->empty()) return;
    struct PassGuard {
        UpdateManager& self;
        explicit PassGuard(UpdateManager& s) : self(s) { ++self.m_passDepth; }
        ~PassGuard() {
            if (--self.m_passDepth == 0) self.Compact();
        }
    } guard(*this);

    auto* list = _allUpdateCallbackList.get();
    for (size_t i = list->size(); i-- > 0;) {
        if (_allUpdateCallbackList.get() != list) return;  // cleared by a function
        UpdateCallback& entry = (*list)[i];
        if (entry.m_removed) continue;
        if (entry.m_func() && _allUpdateCallbackList.get() == list) entry.m_removed = true;
    }
}

}  // namespace QORVA::Basic
