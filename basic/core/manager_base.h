// ManagerBase: the base of every manager — a service object that the root object (GameManager)
// creates, initialises, updates every frame and clears. Only the registry creates managers:
// every manager class has a non-public parameterless constructor and describes a factory for it.
//
// Higher priorities are initialised and updated first; equal priorities keep declaration order.
#pragma once

#include <cstdint>

namespace QORVA::Basic {

enum class ManagerPriorityType : int32_t { BOT = 0, MID = 1, TOP = 2 };

namespace detail {
class ManagerAccess;
}

class ManagerBase {
public:
    virtual ~ManagerBase() = default;
    ManagerBase(const ManagerBase&) = delete;
    ManagerBase& operator=(const ManagerBase&) = delete;

    // True after Init, false after Clear. Nothing depends on it.
    bool isInit = false;

    virtual ManagerPriorityType PriorityType() const { return m_priorityType; }
    // The per-frame work; nothing unless overridden.
    virtual void IUpdate() {}

protected:
    ManagerBase() = default;
    virtual void SetPriorityType(ManagerPriorityType type) { m_priorityType = type; }
    virtual void InitData() {}
    virtual void ClearData() {}

private:
    friend class detail::ManagerAccess;
    // Neither looks at isInit first: calling Init twice runs InitData twice.
    void Init() {
        InitData();
        isInit = true;
    }
    void Clear() {
        ClearData();
        isInit = false;
    }

    ManagerPriorityType m_priorityType = ManagerPriorityType::BOT;
};

}  // namespace QORVA::Basic
