// TimeManager: actions run after a delay, once or repeatedly.
//
// - AddTimeCallback(action, delay, actCount, interval, unscale) returns the timer's GUID, or
//   nothing when refused (delay < 0, empty action, actCount < 1).
// - Each pass walks from the newest timer to the oldest and advances each by one frame (scaled
//   or unscaled frame time). A timer due this frame runs once; overshoot is dropped, so a
//   repeating timer runs at most once per frame. An interval of -1 or less ends it after one run.
// - Timers added during a pass are first counted down in the next pass. RemoveTimeCallback
//   inside a pass marks the timer; no live timer is skipped or run twice.
// - Scaled timers stand still while the time scale is 0; unscaled ones keep counting.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "basic/core/manager_base.h"
#include "basic/core/pass_list.h"
#include "engine/reflect/class_builder.h"

namespace QORVA::Basic {

class TimeCallbackObj {
public:
    TimeCallbackObj(std::function<void()> action, float delay, int actCount, float interval, bool unscale);
    const std::string& GetGuid() const { return m_guid; }
    // Advances the timer by one frame; true when it is finished and is to be removed.
    bool Caculate();

private:
    std::string m_guid;
    std::function<void()> m_callback;
    float m_delay;
    bool m_unscale;
    int m_actCount;
    float m_interval;
};

class TimeManager : public ManagerBase {
public:
    std::optional<std::string> AddTimeCallback(std::function<void()> action, float delay, int actCount, float interval,
                                               bool unscale);
    bool RemoveTimeCallback(const std::string& guid);
    void IUpdate() override;
    size_t Count() const;

    static void Describe(engine::ClassBuilder<TimeManager>& c);

protected:
    void InitData() override;
    void ClearData() override;

private:
    friend class engine::FactoryAccess;  // the default factory
    TimeManager() = default;

    int m_objCapacity = 4;
    detail::PassList<TimeCallbackObj> m_callbackObjList;
};

}  // namespace QORVA::Basic
