// PrefabManager: loads templates by path, caches them, and makes instances under a parent.
#pragma once

#include "basic/core/manager_base.h"
#include "engine/reflect/class_builder.h"

namespace QORVA::Basic {

class PrefabManager : public ManagerBase {
public:
    static void Describe(engine::ClassBuilder<PrefabManager>& c);

private:
    PrefabManager() = default;

    int m_cacheCount = 10;
};

}  // namespace QORVA::Basic
