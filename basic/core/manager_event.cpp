/*
 * Stores callbacks in a list that is replaced, not edited: Add and Remove change a copy and swap
 * it in, leaving a running pass its own list.
 */
#include "basic/core/manager_event.h"

namespace QORVA::Basic {

void ManagerEvent::Add(std::shared_ptr<ManagerBase> manager, Operation op) {
    auto next = entries_ ? std::make_shared<std::vector<Entry>>(*entries_) : std::make_shared<std::vector<Entry>>();
    next->push_back({std::move(manager), op});
    entries_ = std::move(next);
}

void ManagerEvent::Remove(const ManagerBase& manager, Operation op) {
    if (!entries_) return;
    for (size_t i = entries_->size(); i-- > 0;) {
        const Entry& e = (*entries_)[i];
        if (e.manager.get() == &manager && e.op == op) {
            auto next = std::make_shared<std::vector<Entry>>(*entries_);
            next->erase(next->begin() + std::ptrdiff_t(i));
            entries_ = std::move(next);
            return;
        }
    }
}

void ManagerEvent::Run() const {
    // Keeps the old list and its managers alive if an entry calls Add, Remove or Clear, which
    // replace or drop entries_.
    std::shared_ptr<const std::vector<Entry>> snapshot = entries_;
    if (!snapshot) return;
    for (const Entry& e : *snapshot) e.op(*e.manager);
}

}  // namespace QORVA::Basic
