#include "game/gameplay/input_mgr.h"

void InputMgr::Describe(engine::ClassBuilder<InputMgr>& c) {
    c.Base<QORVA::Basic::ManagerBase>();
    c.Factory<QORVA::Basic::ManagerBase>([] { return std::unique_ptr<InputMgr>(new InputMgr()); });
}
