// The engine's own described classes (the component base and the engine's components), listed
// in a module named "engine" so that content can name them and their fields.
#pragma once

#include "engine/reflect/module.h"

namespace engine {

// Defines the module on first call (idempotent) and returns it.
const Module& RegisterEngineModule();

}  // namespace engine
