/*
 * Turns a host name into an installed host, then sets the script runner's handler whichever of the
 * names was given. An unknown name throws before either step, so the earlier host and handler stay
 * in place.
 */
#include "engine/host/desktop_host.h"

#include <stdexcept>

#include "engine/automation/script_runner.h"
#include "engine/host/host_bridge.h"
#include "engine/host/backends/scripted/scripted_host.h"
#include "engine/host/backends/sim/sim_host.h"

namespace engine {

void InstallDesktopHost(std::string_view kind, const std::string& platform) {
    if (kind == "none") {
        HostBridge::InstallNone();
    } else if (kind == "sim") {
        HostBridge::Install(std::make_unique<SimHost>(SimHostDef{.platform = platform}));
    } else if (kind == "scripted") {
        auto& host = HostBridge::Install(std::make_unique<ScriptedHost>());
        if (!platform.empty()) host.SetStaticText(SimHostDef{}.platformField, platform);
    } else {
        throw std::invalid_argument("unknown host '" + std::string(kind) + "': use none, sim or scripted");
    }
    // Looks the host up on every line: the one installed then is the one that answers.
    ScriptRunner::SetHostHandler([](const std::string& method, const std::optional<std::string>& text) {
        auto* scripted = dynamic_cast<ScriptedHost*>(&HostBridge::Current());
        if (!scripted) throw std::runtime_error("a script's host lines need --host scripted");
        scripted->Send(method, text.value_or(""));
    });
}

}  // namespace engine
