/*
 * Keeps a list of raw subscription pointers per message name, and a back link from each
 * subscription to its bus. Either end can go first: a destroyed subscription has the bus forget
 * it, and a destroyed or cleared bus detaches its subscriptions. While a dispatch runs, entries
 * are set to null rather than erased, because the dispatch walks the list by index; CloseHoles
 * removes them once the depth is back at 0.
 */
#include "basic/core/message_manager.h"

#include <algorithm>
#include <atomic>

namespace QORVA::Basic {

namespace {
std::atomic<uint64_t> g_busesMade{0};
}

MsgBase::~MsgBase() {
    if (m_bus) m_bus->ForgetAll(this);
}

void MessageManager::Describe(engine::ClassBuilder<MessageManager>& c) {
    c.Base<ManagerBase>();
    c.DefaultFactory<ManagerBase>();
}

MessageManager::MessageManager() : m_serial(++g_busesMade) { m_priorityType = ManagerPriorityType::TOP; }

MessageManager::~MessageManager() {
    // Without this, a subscription that outlives the bus would call ForgetAll on a destroyed
    // object.
    for (auto& [name, list] : m_allMsgBaseDic)
        for (MsgBase* m : list)
            if (m) Detach(m);
}

void MessageManager::InitData() { m_open = true; }

void MessageManager::ClearData() {
    if (!m_open) return;
    for (auto& [name, list] : m_allMsgBaseDic)
        for (MsgBase*& m : list)
            if (m) {
                Detach(m);
                m = nullptr;
            }
    m_open = false;
    // A running dispatch compares this count after each callback and stops on a change, even if
    // InitData has reopened the bus meanwhile.
    ++m_clears;
    m_holes = true;
    if (m_dispatchDepth == 0) CloseHoles();
}

void MessageManager::Detach(MsgBase* msg) {
    msg->m_bus = nullptr;
    msg->m_subscriptions = 0;
}

void MessageManager::AddMsg(MsgBase* msg) {
    if (!msg || msg->m_msgType.empty() || !m_open) return;
    m_allMsgBaseDic[msg->m_msgType].push_back(msg);
    msg->m_bus = this;
    ++msg->m_subscriptions;
}

void MessageManager::RemoveMsg(MsgBase* msg) {
    if (!msg || msg->m_msgType.empty()) return;
    List* list = Find(msg->m_msgType);
    if (!list) return;
    auto at = std::find(list->begin(), list->end(), msg);
    if (at == list->end()) return;
    if (m_dispatchDepth > 0) {
        *at = nullptr;
        m_holes = true;
    } else {
        list->erase(at);
    }
    // Counts occurrences, not subscribers: added twice and removed once goes from 2 to 1 and keeps
    // the link, so the destructor can still clear the entry left.
    if (--msg->m_subscriptions == 0) msg->m_bus = nullptr;
}

void MessageManager::ForgetAll(MsgBase* msg) {
    if (!m_open) return;
    for (auto& [name, list] : m_allMsgBaseDic)
        for (MsgBase*& m : list)
            if (m == msg) {
                m = nullptr;
                m_holes = true;
            }
    if (m_dispatchDepth == 0 && m_holes) CloseHoles();
}

size_t MessageManager::CountOf(std::string_view msgType) const {
    if (!m_open) return 0;
    auto it = m_allMsgBaseDic.find(msgType);
    if (it == m_allMsgBaseDic.end()) return 0;
    return size_t(std::count_if(it->second.begin(), it->second.end(), [](MsgBase* m) { return m != nullptr; }));
}

MessageManager::List* MessageManager::Find(std::string_view msgType) {
    if (!m_open || msgType.empty()) return nullptr;
    auto it = m_allMsgBaseDic.find(msgType);
    return it == m_allMsgBaseDic.end() ? nullptr : &it->second;
}

MessageManager::List* MessageManager::FindFor(MessageTopic& topic) {
    // Nothing is remembered while the bus is closed, so the topic looks again at its next
    // dispatch.
    if (!m_open) return nullptr;
    // An empty name has no list: the topic remembers that too.
    topic.m_list = topic.m_name.empty() ? nullptr : &m_allMsgBaseDic[topic.m_name];  // map nodes never move
    topic.m_busSerial = m_serial;
    return topic.m_list;
}

void MessageManager::TraceDispatch(std::string_view msgType, nlohmann::json args) const {
    engine::Trace::Write("msg", {{"name", msgType}, {"args", std::move(args)}});
}

void MessageManager::CloseHoles() {
    // Erases inside the lists only. The map entries stay even when empty, because topics hold
    // pointers to them.
    for (auto& [name, list] : m_allMsgBaseDic) std::erase(list, nullptr);
    m_holes = false;
}

void MessageManager::DispatchMsg0(std::string_view msgType) {
    Trace(msgType);
    Dispatch<MsgAct0>(Find(msgType));
}

}  // namespace QORVA::Basic
