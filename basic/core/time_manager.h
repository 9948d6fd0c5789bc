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
// - Given an owner, a timer runs only while its owner lives; once the owner is gone the timer is
//   dropped unrun. Its action may then hold a plain pointer to the owner: a closure that small is
//   kept inside the std::function, and the GUID is text held in place, so a timer added in play
//   allocates nothing.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "basic/core/manager_base.h"
#include "basic/core/pass_list.h"
#include "engine/random/random.h"
#include "engine/reflect/class_builder.h"
#include "engine/scene/object.h"

namespace QORVA::Basic {

class TimeCallbackObj {
public:
    TimeCallbackObj(std::function<void()> action, float delay, int actCount, float interval, bool unscale,
                    engine::Ref<engine::Object> owner = nullptr);
    const engine::GuidText& GetGuid() const { return m_guid; }
    // Advances the timer by one frame; true when it is finished and is to be removed.
    bool Caculate();

private:
    engine::GuidText m_guid;
    std::function<void()> m_callback;
    engine::Ref<engine::Object> m_owner;
    bool m_owned;
    float m_delay;
    bool m_unscale;
    int m_actCount;
    float m_interval;
};

class TimeManager : public ManagerBase {
public:
    std::optional<engine::GuidText> AddTimeCallback(std::function<void()> action, float delay, int actCount,
                                                    float interval, bool unscale);
    // Runs only while `owner` lives.
    std::optional<engine::GuidText> AddTimeCallback(engine::Ref<engine::Object> owner, std::function<void()> action,
                                                    float delay, int actCount, float interval, bool unscale);
    bool RemoveTimeCallback(std::string_view guid);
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
