#include "basic/core/message_manager.h"

#include <algorithm>

namespace QORVA::Basic {

MsgBase::~MsgBase() {
    if (m_bus) m_bus->ForgetAll(this);
}

void MessageManager::Describe(engine::ClassBuilder<MessageManager>& c) {
    c.Base<ManagerBase>();
    c.DefaultFactory<ManagerBase>();
}

MessageManager::~MessageManager() {
    if (m_allMsgBaseDic)
        for (auto& [name, list] : *m_allMsgBaseDic)
            for (MsgBase* m : list)
                if (m) Detach(m);
}

void MessageManager::InitData() { m_allMsgBaseDic = std::make_unique<Map>(); }

void MessageManager::ClearData() {
    if (!m_allMsgBaseDic) return;
    for (auto& [name, list] : *m_allMsgBaseDic)
        for (MsgBase*& m : list)
            if (m) {
                Detach(m);
                m = nullptr;
            }
    if (m_dispatchDepth > 0) m_retired = std::move(m_allMsgBaseDic);
    m_allMsgBaseDic.reset();
}

void MessageManager::Detach(MsgBase* msg) {
    msg->m_bus = nullptr;
    msg->m_subscriptions = 0;
}

void MessageManager::AddMsg(MsgBase* msg) {
    if (!msg || msg->m_msgType.empty() || !m_allMsgBaseDic) return;
    (*m_allMsgBaseDic)[msg->m_msgType].push_back(msg);
    msg->m_bus = this;
    ++msg->m_subscriptions;
}

void MessageManager::RemoveMsg(MsgBase* msg) {
    if (!msg || msg->m_msgType.empty() || !m_allMsgBaseDic) return;
    auto it = m_allMsgBaseDic->find(std::string_view(msg->m_msgType));
    if (it == m_allMsgBaseDic->end()) return;
    List& list = it->second;
    auto at = std::find(list.begin(), list.end(), msg);
    if (at == list.end()) return;
    if (m_dispatchDepth > 0) {
        *at = nullptr;
        m_holes = true;
    } else {
        list.erase(at);
    }
    if (--msg->m_subscriptions == 0) msg->m_bus = nullptr;
}

void MessageManager::ForgetAll(MsgBase* msg) {
    if (!m_allMsgBaseDic) return;
    for (auto& [name, list] : *m_allMsgBaseDic)
        for (MsgBase*& m : list)
            if (m == msg) {
                m = nullptr;
                m_holes = true;
            }
    if (m_dispatchDepth == 0) End();
}

size_t MessageManager::CountOf(std::string_view msgType) const {
    if (!m_allMsgBaseDic) return 0;
    auto it = m_allMsgBaseDic->find(msgType);
    if (it == m_allMsgBaseDic->end()) return 0;
    return size_t(std::count_if(it->second.begin(), it->second.end(), [](MsgBase* m) { return m != nullptr; }));
}

MessageManager::List* MessageManager::Begin(std::string_view msgType, nlohmann::json args) {
    if (engine::Trace::Enabled()) engine::Trace::Write("msg", {{"name", msgType}, {"args", std::move(args)}});
    if (!m_allMsgBaseDic || msgType.empty()) return nullptr;
    auto it = m_allMsgBaseDic->find(msgType);
    return it == m_allMsgBaseDic->end() ? nullptr : &it->second;
}

void MessageManager::End() {
    if (m_dispatchDepth > 0 && --m_dispatchDepth > 0) return;
    m_retired.reset();
    if (!m_holes || !m_allMsgBaseDic) return;
    for (auto& [name, list] : *m_allMsgBaseDic) std::erase(list, nullptr);
    m_holes = false;
}

void MessageManager::DispatchMsg0(std::string_view msgType) { Dispatch<MsgAct0>(msgType); }

}  // namespace QORVA::Basic
