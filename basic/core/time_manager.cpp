/*
 * Counts timers down once per frame and runs each action when its time is up. AddTimeCallback
 * checks the arguments and stores a timer, IUpdate passes over the list, and Caculate decides per
 * timer whether it stays or is removed. The list exists only between InitData and ClearData;
 * outside that span adding returns nothing.
 */
#include "basic/core/time_manager.h"

#include "engine/random/random.h"
#include "engine/time/time.h"

namespace QORVA::Basic {

// m_owned reads the member m_owner, because the parameter has been moved from by then; this relies
// on m_owner being declared before m_owned.
TimeCallbackObj::TimeCallbackObj(std::function<void()> action, float delay, int actCount, float interval, bool unscale,
                                 engine::Ref<engine::Object> owner)
    : m_guid(engine::Random::NewGuidText()),
      m_callback(std::move(action)),
      m_owner(std::move(owner)),
      m_owned(m_owner != nullptr),
      m_delay(delay),
      m_unscale(unscale),
      m_actCount(actCount),
      m_interval(interval) {}

bool TimeCallbackObj::Caculate() {
    // m_owned tells a timer that never had an owner from one whose owner has gone; both have a
    // null m_owner.
    if (m_owned && !m_owner) return true;
    m_delay -= m_unscale ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
    if (m_delay > 0.0f) return false;
    if (m_callback) m_callback();
    // The action may have cleared the manager or added timers; PassList neither frees nor moves
    // this entry during the pass, so its members can still be used.
    m_actCount -= 1;
    if (m_actCount < 1) return true;
    if (m_interval <= -1.0f) return true;
    // With delay 0.5, interval 0.2 and frames of 0.3, m_delay goes 0.2, then -0.1 and runs; reset
    // to 0.2, it runs again in the next frame.
    m_delay = m_interval;
    return false;
}

void TimeManager::Describe(engine::ClassBuilder<TimeManager>& c) {
    c.Base<ManagerBase>();
    c.DefaultFactory<ManagerBase>();
}

void TimeManager::InitData() { m_callbackObjList.Create(size_t(m_objCapacity)); }

void TimeManager::ClearData() { m_callbackObjList.Drop(); }

std::optional<engine::GuidText> TimeManager::AddTimeCallback(std::function<void()> action, float delay, int actCount,
                                                             float interval, bool unscale) {
    return AddTimeCallback(nullptr, std::move(action), delay, actCount, interval, unscale);
}

std::optional<engine::GuidText> TimeManager::AddTimeCallback(engine::Ref<engine::Object> owner,
                                                             std::function<void()> action, float delay, int actCount,
                                                             float interval, bool unscale) {
    if (delay < 0.0f || !action || actCount < 1) return std::nullopt;
    TimeCallbackObj* added =
        m_callbackObjList.Add(std::move(action), delay, actCount, interval, unscale, std::move(owner));
    if (!added) return std::nullopt;
    // The GUID is copied out at once, as a later add may move the entry.
    return added->GetGuid();
}

bool TimeManager::RemoveTimeCallback(std::string_view guid) {
    return m_callbackObjList.RemoveNewest([&](const TimeCallbackObj& t) { return t.GetGuid().View() == guid; });
}

size_t TimeManager::Count() const { return m_callbackObjList.Count(); }

void TimeManager::IUpdate() {
    m_callbackObjList.Pass([](TimeCallbackObj& t) { return t.Caculate(); });
}

}  // namespace QORVA::Basic
