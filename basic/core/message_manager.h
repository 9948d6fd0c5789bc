// MessageManager: a publish/subscribe bus keyed by message name (exact, case-sensitive).
//
// - AddMsg appends (no duplicate test: added twice, called twice); RemoveMsg removes the first
//   occurrence. Empty subscriptions or names, and calls while the map is absent (before InitData,
//   after ClearData), do nothing.
// - A dispatch walks the name's list from the first subscription, reading the length again at
//   every step: a subscription appended during the dispatch is called in it. Only subscriptions
//   of exactly the dispatch's shape with a callback set are called; others are skipped silently.
// - A subscription removed during a dispatch leaves a hole that later steps skip and that is
//   closed when the outermost dispatch ends: nothing is skipped or called twice. A bus cleared
//   during a dispatch ends that dispatch; what is subscribed after it waits for the next one.
// - An exception from a callback ends the dispatch and reaches the publisher.
// - A dispatch allocates nothing (the trace, when written, is the exception). Every dispatch
//   records a "msg" trace event; with the trace off that costs one test of a flag.
// - A publisher that sends a message often holds a MessageTopic for its name: dispatching through
//   it skips the lookup by name. Dispatching by name and by topic reach the same subscriptions.
//
// The bus keeps one list per name for its whole life (cleared, never freed, with the map): a
// topic remembers the list of the bus it was last used on and finds it again on a new bus.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "basic/core/manager_base.h"
#include "basic/core/msg.h"
#include "engine/trace/trace.h"
#include "engine/reflect/class_builder.h"

namespace QORVA::Basic {

class MessageManager : public ManagerBase {
public:
    ~MessageManager() override;

    ManagerPriorityType PriorityType() const override { return m_priorityType; }

    void AddMsg(MsgBase* msg);
    void RemoveMsg(MsgBase* msg);

    void DispatchMsg0(std::string_view msgType);
    template <class T>
    void DispatchMsg1(std::string_view msgType, T param);
    template <class T1, class T2>
    void DispatchMsg2(std::string_view msgType, T1 p1, T2 p2);
    template <class T1, class T2, class T3>
    void DispatchMsg3(std::string_view msgType, T1 p1, T2 p2, T3 p3);

    // The same dispatches through a topic, inlined where they are sent: what is left of them
    // is a test of the trace, one of the topic's bus and the walk over the subscriptions.
    [[gnu::always_inline]] inline void DispatchMsg0(MessageTopic& topic);
    template <class T>
    [[gnu::always_inline]] inline void DispatchMsg1(MessageTopic& topic, T param);
    template <class T1, class T2>
    [[gnu::always_inline]] inline void DispatchMsg2(MessageTopic& topic, T1 p1, T2 p2);
    template <class T1, class T2, class T3>
    [[gnu::always_inline]] inline void DispatchMsg3(MessageTopic& topic, T1 p1, T2 p2, T3 p3);

    // Live subscriptions under a name (0 when the map is absent).
    size_t CountOf(std::string_view msgType) const;

    static void Describe(engine::ClassBuilder<MessageManager>& c);

protected:
    void SetPriorityType(ManagerPriorityType type) override { m_priorityType = type; }
    void InitData() override;
    void ClearData() override;

private:
    friend class MsgBase;
    friend class engine::FactoryAccess;  // the default factory
    MessageManager();

    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using List = std::vector<MsgBase*>;
    using Map = std::unordered_map<std::string, List, NameHash, std::equal_to<>>;

    // The list under a name, or nullptr (none while the map is absent).
    List* Find(std::string_view msgType);
    List* ListOf(MessageTopic& topic);
    // The topic's list on this bus, found by its name (a topic's first dispatch on a bus).
    [[gnu::noinline]] List* FindFor(MessageTopic& topic);
    void TraceDispatch(std::string_view msgType, nlohmann::json args) const;
    void CloseHoles();
    void ForgetAll(MsgBase* msg);
    void Detach(MsgBase* msg);

    // The name is a string_view or a topic's name, read only when the trace is on.
    template <class Name, class... Args>
    void Trace(const Name& msgType, const Args&... args) const;
    // Out of line: the trace's JSON stays off the dispatch's path.
    template <class Name, class... Args>
    [[gnu::noinline, gnu::cold]] void TraceArgs(const Name& msgType, const Args&... args) const;
    template <class Shape, class... Args>
    [[gnu::always_inline]] inline void Dispatch(List* list, Args&... args);

    // Every list the bus has had; the map is "absent" while m_open is false.
    Map m_allMsgBaseDic;
    bool m_open = false;
    uint64_t m_serial;      // this bus among all buses made (topics tell buses apart by it)
    uint64_t m_clears = 0;  // ClearData calls; a dispatch ends when it sees a new one
    ManagerPriorityType m_priorityType;
    int m_dispatchDepth = 0;
    bool m_holes = false;
};

namespace detail {
template <class T>
nlohmann::json TraceArg(const T& value) {
    if constexpr (std::is_constructible_v<nlohmann::json, const T&>) return nlohmann::json(value);
    else return nlohmann::json(nullptr);
}
}  // namespace detail

template <class Name, class... Args>
void MessageManager::Trace(const Name& msgType, const Args&... args) const {
    if (engine::Trace::Enabled()) [[unlikely]]
        TraceArgs(msgType, args...);
}

template <class Name, class... Args>
void MessageManager::TraceArgs(const Name& msgType, const Args&... args) const {
    TraceDispatch(msgType, nlohmann::json::array({detail::TraceArg(args)...}));
}

template <class Shape, class... Args>
void MessageManager::Dispatch(List* list, Args&... args) {
    // At depth 0 there are no holes to close (they are closed as they are made), so an empty
    // list needs no bookkeeping at all.
    if (!list || list->empty()) return;
    struct DepthGuard {
        MessageManager& bus;
        ~DepthGuard() {
            if (--bus.m_dispatchDepth == 0 && bus.m_holes) [[unlikely]]
                bus.CloseHoles();
        }
    } guard{*this};
    ++m_dispatchDepth;
    const void* shape = &detail::ShapeTag<Shape>::tag;
    const uint64_t clears = m_clears;
    // Only a callback can change the list or clear the bus: the length and the clear count are
    // read again after each one.
    for (size_t i = 0; i < list->size(); ++i) {
        MsgBase* m = (*list)[i];
        if (!m || m->Shape() != shape) continue;
        auto& callback = static_cast<Shape*>(m)->onCallback;
        if (!callback) continue;
        callback(args...);
        if (m_clears != clears) [[unlikely]]
            break;
    }
}

inline MessageManager::List* MessageManager::ListOf(MessageTopic& topic) {
    // While the map is absent every list holds only holes (ClearData empties them, AddMsg
    // refuses), so a list already found needs no test of m_open.
    if (topic.m_busSerial == m_serial) [[likely]]
        return topic.m_list;
    return FindFor(topic);
}

template <class T>
void MessageManager::DispatchMsg1(std::string_view msgType, T param) {
    Trace(msgType, param);
    Dispatch<MsgAct1<T>>(Find(msgType), param);
}
template <class T1, class T2>
void MessageManager::DispatchMsg2(std::string_view msgType, T1 p1, T2 p2) {
    Trace(msgType, p1, p2);
    Dispatch<MsgAct2<T1, T2>>(Find(msgType), p1, p2);
}
template <class T1, class T2, class T3>
void MessageManager::DispatchMsg3(std::string_view msgType, T1 p1, T2 p2, T3 p3) {
    Trace(msgType, p1, p2, p3);
    Dispatch<MsgAct3<T1, T2, T3>>(Find(msgType), p1, p2, p3);
}

inline void MessageManager::DispatchMsg0(MessageTopic& topic) {
    Trace(topic.Name());
    Dispatch<MsgAct0>(ListOf(topic));
}
template <class T>
void MessageManager::DispatchMsg1(MessageTopic& topic, T param) {
    Trace(topic.Name(), param);
    Dispatch<MsgAct1<T>>(ListOf(topic), param);
}
template <class T1, class T2>
void MessageManager::DispatchMsg2(MessageTopic& topic, T1 p1, T2 p2) {
    Trace(topic.Name(), p1, p2);
    Dispatch<MsgAct2<T1, T2>>(ListOf(topic), p1, p2);
}
template <class T1, class T2, class T3>
void MessageManager::DispatchMsg3(MessageTopic& topic, T1 p1, T2 p2, T3 p3) {
    Trace(topic.Name(), p1, p2, p3);
    Dispatch<MsgAct3<T1, T2, T3>>(ListOf(topic), p1, p2, p3);
}

}  // namespace QORVA::Basic
