/*
 * Plays a host from prepared tables: Invoke logs the call, then looks at the refusals and after
 * them at the answers. An answer goes out through HostBridge::Post; the caller learns only whether
 * the call was taken.
 */
#include "engine/host/backends/scripted/scripted_host.h"

#include <utility>

namespace engine {

void ScriptedHost::AnswerCall(std::string method, HostMessage answer) {
    answers_.insert_or_assign(std::move(method), std::move(answer));
}

void ScriptedHost::Refuse(std::string method) { refused_.insert(std::move(method)); }

void ScriptedHost::SetStaticText(std::string field, std::string value) {
    texts_.insert_or_assign(std::move(field), std::move(value));
}

void ScriptedHost::Send(std::string method, std::string text) {
    HostBridge::Post({.object = "", .method = std::move(method), .text = std::move(text)});
}

bool ScriptedHost::Invoke(std::string_view method, const std::optional<std::string>& arg) {
    calls_.push_back({std::string(method), arg});
    // Refusals are tested first, so a method that has both a refusal and an answer posts nothing.
    if (refused_.contains(method)) return false;
    // The entry stays in the map, so a repeated call is answered again.
    if (auto it = answers_.find(method); it != answers_.end()) HostBridge::Post(it->second);
    return true;
}

std::optional<std::string> ScriptedHost::ReadStaticText(std::string_view field) {
    auto it = texts_.find(field);
    if (it == texts_.end()) return std::nullopt;
    return it->second;
}

}  // namespace engine
