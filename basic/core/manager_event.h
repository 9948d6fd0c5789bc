// ManagerEvent: the registry's multicast callback — one entry per (manager, operation).
//
// - Run calls the entries in the order they were added, on the list as it stood when the run
//   began: entries added or removed during a run take effect from the next run. The list is
//   copied only when it changes, so a run allocates nothing.
// - Remove takes away the last entry bound to the same manager and operation.
// - An exception from an entry ends the run there and propagates.
#pragma once

#include <memory>
#include <vector>

#include "basic/core/manager_base.h"

namespace QORVA::Basic {

class ManagerEvent {
public:
    using Operation = void (*)(ManagerBase&);

    void Add(std::shared_ptr<ManagerBase> manager, Operation op);
    void Remove(const ManagerBase& manager, Operation op);
    void Run() const;
    void Clear() { entries_.reset(); }
    bool Empty() const { return !entries_ || entries_->empty(); }

private:
    struct Entry {
        std::shared_ptr<ManagerBase> manager;  // kept alive by a running snapshot
        Operation op;
    };
    std::shared_ptr<const std::vector<Entry>> entries_;
};

}  // namespace QORVA::Basic
