// Message subscriptions: a message name and a callback of one fixed shape. A dispatch reaches
// only subscriptions of exactly its shape (class and argument types, or a class derived from it).
// And MessageTopic, the publisher's side of a name it sends often.
//
// The subscriber owns its subscription and removes it when it is cleared; a subscription that is
// destroyed while still subscribed takes itself off the bus, so the bus never holds a dangling one.
#pragma once

#include <functional>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace QORVA::Basic {

class MessageManager;

namespace detail {
// One tag object per subscription shape; its address identifies the shape without RTTI.
template <class Shape>
struct ShapeTag {
    static constexpr char tag = 0;
};
}  // namespace detail

class MsgBase {
public:
    explicit MsgBase(std::string msgType, const void* shape) : m_msgType(std::move(msgType)), m_shape(shape) {}
    virtual ~MsgBase();
    MsgBase(const MsgBase&) = delete;
    MsgBase& operator=(const MsgBase&) = delete;

    std::string m_msgType;
    const void* Shape() const { return m_shape; }

private:
    friend class MessageManager;
    const void* m_shape;
    MessageManager* m_bus = nullptr;  // the bus holding it, while it is subscribed
    int m_subscriptions = 0;
};

class MsgAct0 : public MsgBase {
public:
    MsgAct0(std::string msgType, std::function<void()> callback)
        : MsgBase(std::move(msgType), &detail::ShapeTag<MsgAct0>::tag), onCallback(std::move(callback)) {}
    std::function<void()> onCallback;
};

template <class T>
class MsgAct1 : public MsgBase {
public:
    MsgAct1(std::string msgType, std::function<void(T)> callback)
        : MsgBase(std::move(msgType), &detail::ShapeTag<MsgAct1>::tag), onCallback(std::move(callback)) {}
    std::function<void(T)> onCallback;
};

template <class T1, class T2>
class MsgAct2 : public MsgBase {
public:
    MsgAct2(std::string msgType, std::function<void(T1, T2)> callback)
        : MsgBase(std::move(msgType), &detail::ShapeTag<MsgAct2>::tag), onCallback(std::move(callback)) {}
    std::function<void(T1, T2)> onCallback;
};

template <class T1, class T2, class T3>
class MsgAct3 : public MsgBase {
public:
    MsgAct3(std::string msgType, std::function<void(T1, T2, T3)> callback)
        : MsgBase(std::move(msgType), &detail::ShapeTag<MsgAct3>::tag), onCallback(std::move(callback)) {}
    std::function<void(T1, T2, T3)> onCallback;
};

// A message name together with where a bus keeps its subscriptions. Made once by a publisher
// (a member, beside the name's constant); it finds the name's list on its first dispatch on a bus
// and again on a new bus, so its later dispatches skip the lookup by name.
class MessageTopic {
public:
    explicit MessageTopic(std::string name) : m_name(std::move(name)) {}
    const std::string& Name() const { return m_name; }

private:
    friend class MessageManager;
    std::string m_name;
    uint64_t m_busSerial = 0;  // the bus the list belongs to (0: none yet)
    std::vector<MsgBase*>* m_list = nullptr;
};

}  // namespace QORVA::Basic
