// Framework-internal access to a manager's Init and Clear wrappers (the registry and the tests
// of the framework use it; games never do).
#pragma once

#include "basic/core/manager_base.h"

namespace QORVA::Basic::detail {

class ManagerAccess {
public:
    static void Init(ManagerBase& m) { m.Init(); }
    static void Clear(ManagerBase& m) { m.Clear(); }
    static void InitData(ManagerBase& m) { m.InitData(); }
    static void ClearData(ManagerBase& m) { m.ClearData(); }
};

}  // namespace QORVA::Basic::detail
