#include "basic/core/time_manager.h"

#include <algorithm>

#include "engine/random/random.h"
#include "engine/time/time.h"

namespace QORVA::Basic {

TimeCallbackObj::TimeCallbackObj(std::function<void()> action, float delay, int actCount, float interval, bool unscale)
    : m_guid(engine::Random::NewGuid()),
      m_callback(std::move(action)),
      m_delay(delay),
      m_unscale(unscale),
      m_actCount(actCount),
      m_interval(interval) {}

bool TimeCallbackObj::Caculate() {
    m_delay -= m_unscale ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
    if (m_delay > 0.0f) return false;
    if (m_callback) m_callback();
    m_actCount -= 1;
    if (m_actCount < 1) return true;
    if (m_interval <= -1.0f) return true;
    m_delay = m_interval;
    return false;
}

void TimeManager::Describe(engine::ClassBuilder<TimeManager>& c) {
    c.Base<ManagerBase>();
    c.Factory<ManagerBase>([] { return std::unique_ptr<TimeManager>(new TimeManager()); });
}

void TimeManager::InitData() { m_callbackObjList = std::make_unique<std::deque<TimeCallbackObj>>(); }

void TimeManager::ClearData() {
    if (m_passDepth > 0) m_retired = std::move(m_callbackObjList);
    m_callbackObjList.reset();
}

std::optional<std::string> TimeManager::AddTimeCallback(std::function<void()> action, float delay, int actCount,
                                                        float interval, bool unscale) {
    if (delay < 0.0f || !action || actCount < 1 || !m_callbackObjList) return std::nullopt;
    m_callbackObjList->emplace_back(std::move(action), delay, actCount, interval, unscale);
    return m_callbackObjList->back().GetGuid();
}

bool TimeManager::RemoveTimeCallback(const std::string& guid) {
    if (!m_callbackObjList) return false;
    auto& list = *m_callbackObjList;
    for (size_t i = list.size(); i-- > 0;) {
        if (list[i].m_removed || list[i].m_guid != guid) continue;
        if (m_passDepth > 0) list[i].m_removed = true;
        else list.erase(list.begin() + std::ptrdiff_t(i));
        return true;
    }
    return false;
}

size_t TimeManager::Count() const {
    if (!m_callbackObjList) return 0;
    return size_t(std::count_if(m_callbackObjList->begin(), m_callbackObjList->end(),
                                [](const TimeCallbackObj& t) { return !t.m_removed; }));
}

void TimeManager::Compact() {
    if (m_callbackObjList) std::erase_if(*m_callbackObjList, [](const TimeCallbackObj& t) { return t.m_removed; });
    m_retired.reset();
}

void TimeManager::IUpdate() {
    if (!m_callbackObjList || m_callbackObjList->empty()) return;
    struct PassGuard {
        TimeManager& self;
        explicit PassGuard(TimeManager& s) : self(s) { ++self.m_passDepth; }
        ~PassGuard() {
            if (--self.m_passDepth == 0) self.Compact();
        }
    } guard(*this);

    auto* list = m_callbackObjList.get();
    for (size_t i = list->size(); i-- > 0;) {
        if (m_callbackObjList.get() != list) return;  // cleared by an action
        TimeCallbackObj& timer = (*list)[i];
        if (timer.m_removed) continue;
        if (timer.Caculate() && m_callbackObjList.get() == list) timer.m_removed = true;
    }
}

}  // namespace QORVA::Basic
