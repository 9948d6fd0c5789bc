// The framework module "QORVA-Basic": its classes in declaration order. Discovery of the
// framework's managers walks this list.
#pragma once

#include "engine/reflect/module.h"

namespace QORVA::Basic {

// Defines the module on first call (idempotent) and returns it.
const engine::Module& RegisterModule();

}  // namespace QORVA::Basic
