/*
 * Lists the framework's component classes under their registered names in a single module. The
 * first RegisterModule call registers the engine's module and then adds the classes in a fixed
 * order; later calls return the same module.
 */
#include "basic/module.h"

#include "basic/audio/audio2d_manager.h"
#include "basic/core/game_manager.h"
#include "basic/core/manager_base.h"
#include "basic/core/message_manager.h"
#include "basic/core/time_manager.h"
#include "basic/core/update_manager.h"
#include "basic/debug/debugger2.h"
#include "basic/resources/global_system.h"
#include "basic/resources/prefab_manager.h"
#include "basic/ui/camera_adaptive.h"
#include "basic/ui/ui_manager.h"
#include "engine/module.h"

namespace QORVA::Basic {

const engine::Module& RegisterModule() {
    // A function-local static is initialised once, even with concurrent first calls, and is tried
    // again if the initialiser throws. The lambda's explicit return type keeps the result a
    // reference instead of a copy.
    static const engine::Module& module = []() -> const engine::Module& {
        engine::RegisterEngineModule();
        engine::Module& m = engine::Module::Define(GLOBAL_SYSTEM::ASSEMBLY_QORVA_BASIC);
        // ManagerBase comes before the classes that name it as their base, as PrefabManager's
        // description does.
        m.Add<ManagerBase>("QORVA.Basic.ManagerBase");
        m.Add<GameManager>("QORVA.Basic.GameManager");
        // The managers, in the order discovery creates them before sorting by priority.
        m.Add<UpdateManager>("QORVA.Basic.UpdateManager");
        m.Add<Audio2DManager>("QORVA.Basic.Audio2DManager");
        m.Add<MessageManager>("QORVA.Basic.MessageManager");
        m.Add<PrefabManager>("QORVA.Basic.PrefabManager");
        m.Add<TimeManager>("QORVA.Basic.TimeManager");
        m.Add<UIManager>("QORVA.Basic.UIManager");
        m.Add<CameraAdaptive>("QORVA.Basic.CameraAdaptive");
        // The debug console belongs to the framework but is named without a namespace.
        m.Add<Debugger2>("Debugger2");
        return m;
    }();
    return module;
}

}  // namespace QORVA::Basic
