// The game module "Assembly-Gameplay": its classes in declaration order (panel discovery walks
// this list). Registering it registers the framework module too.
#pragma once

#include "engine/reflect/module.h"

const engine::Module& RegisterGameplayModule();
