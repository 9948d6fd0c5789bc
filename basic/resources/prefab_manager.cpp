#include "basic/resources/prefab_manager.h"

namespace QORVA::Basic {

void PrefabManager::Describe(engine::ClassBuilder<PrefabManager>& c) {
    c.Base<ManagerBase>();
    c.Factory<ManagerBase>([] { return std::unique_ptr<PrefabManager>(new PrefabManager()); });
}

}  // namespace QORVA::Basic
