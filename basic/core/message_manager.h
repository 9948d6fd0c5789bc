// MessageManager: a publish/subscribe bus keyed by message name (exact, case-sensitive).
//
// - AddMsg appends (no duplicate test: added twice, called twice); RemoveMsg removes the first
//   occurrence. Empty subscriptions or names, and calls while the map is absent (before InitData,
//   after ClearData), do nothing.
// - A dispatch walks the name's list from the first subscription, reading the length again at
//   every step: a subscription appended during the dispatch is called in it. Only subscriptions
//   of exactly the dispatch's shape with a callback set are called; others are skipped silently.
// - A subscription removed during a dispatch leaves a hole that later steps skip and that is
//   closed when the outermost dispatch ends: nothing is skipped or called twice.
// - An exception from a callback ends the dispatch and reaches the publisher.
// - A dispatch allocates nothing (the trace, when written, is the exception). Every dispatch
//   records a "msg" trace event.
#pragma once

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
    MessageManager() { m_priorityType = ManagerPriorityType::TOP; }

    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using List = std::vector<MsgBase*>;
    using Map = std::unordered_map<std::string, List, NameHash, std::equal_to<>>;

    // The list under a name, or nullptr; records the trace event.
    List* Begin(std::string_view msgType, nlohmann::json args);
    void End();
    void ForgetAll(MsgBase* msg);
    void Detach(MsgBase* msg);

    template <class Shape, class... Args>
    void Dispatch(std::string_view msgType, Args&... args);

    std::unique_ptr<Map> m_allMsgBaseDic;
    std::unique_ptr<Map> m_retired;  // a map cleared during a dispatch lives until it ends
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

template <class Shape, class... Args>
void MessageManager::Dispatch(std::string_view msgType, Args&... args) {
    nlohmann::json traceArgs;
    if (engine::Trace::Enabled()) traceArgs = nlohmann::json::array({detail::TraceArg(args)...});
    List* list = Begin(msgType, std::move(traceArgs));
    if (!list) return;
    struct DepthGuard {
        MessageManager& bus;
        ~DepthGuard() { bus.End(); }
    } guard{*this};
    ++m_dispatchDepth;
    const void* shape = &detail::ShapeTag<Shape>::tag;
    for (size_t i = 0; i < list->size(); ++i) {
        MsgBase* m = (*list)[i];
        if (!m || m->Shape() != shape) continue;
        auto& callback = static_cast<Shape*>(m)->onCallback;
        if (callback) callback(args...);
    }
}

template <class T>
void MessageManager::DispatchMsg1(std::string_view msgType, T param) {
    Dispatch<MsgAct1<T>>(msgType, param);
}
template <class T1, class T2>
void MessageManager::DispatchMsg2(std::string_view msgType, T1 p1, T2 p2) {
    Dispatch<MsgAct2<T1, T2>>(msgType, p1, p2);
}
template <class T1, class T2, class T3>
void MessageManager::DispatchMsg3(std::string_view msgType, T1 p1, T2 p2, T3 p3) {
    Dispatch<MsgAct3<T1, T2, T3>>(msgType, p1, p2, p3);
}

}  // namespace QORVA::Basic
