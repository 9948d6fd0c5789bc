// InputMgr: the game's second manager. Its commands do nothing: the player's buttons reach the
// game-flow manager through the HUD.
#pragma once

#include "basic/core/manager_base.h"
#include "engine/reflect/class_builder.h"

class InputMgr : public QORVA::Basic::ManagerBase {
public:
    void Btn_Left() {}
    void Btn_Right() {}
    void Btn_Capture() {}

    static void Describe(engine::ClassBuilder<InputMgr>& c);

private:
    InputMgr() = default;
};
