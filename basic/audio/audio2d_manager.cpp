#include "basic/audio/audio2d_manager.h"

namespace QORVA::Basic {

void Audio2DManager::Describe(engine::ClassBuilder<Audio2DManager>& c) {
    c.Base<ManagerBase>();
    c.Factory<ManagerBase>([] { return std::unique_ptr<Audio2DManager>(new Audio2DManager()); });
}

}  // namespace QORVA::Basic
