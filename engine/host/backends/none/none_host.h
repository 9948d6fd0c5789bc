// NoneHost: no host at all (the desktop default). Every call fails and every field read gives
// nothing; the bridge drops both silently, so the game runs on as if the host had said nothing.
#pragma once

#include "engine/host/host.h"

namespace engine {

class NoneHost final : public Host {
public:
    bool Invoke(std::string_view, const std::optional<std::string>&) override { return false; }
    std::optional<std::string> ReadStaticText(std::string_view) override { return std::nullopt; }
};

}  // namespace engine
