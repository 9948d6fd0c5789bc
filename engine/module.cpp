#include "engine/module.h"

#include "engine/scene/component.h"

namespace engine {

const Module& RegisterEngineModule() {
    static const Module& module = []() -> const Module& {
        Module& m = Module::Define("engine");
        m.Add<Component>("engine.Component");
        return m;
    }();
    return module;
}

}  // namespace engine
