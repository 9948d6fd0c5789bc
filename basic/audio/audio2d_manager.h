// Audio2DManager: background music, one-shot sounds and numbered normal sources.
#pragma once

#include "basic/core/manager_base.h"
#include "engine/reflect/class_builder.h"

namespace QORVA::Basic {

class Audio2DManager : public ManagerBase {
public:
    static void Describe(engine::ClassBuilder<Audio2DManager>& c);

private:
    Audio2DManager() = default;

    int m_normalSourcesCount = 2;
    bool m_canPlayShot = true;
    bool m_canPlayNormal = true;
};

}  // namespace QORVA::Basic
