// The host stand-in of a desktop run, chosen on the command line (--host, --platform):
//   "none"      NoneHost: nothing answers (the default)
//   "sim"       SimHost: simulated advertisements; the platform field reports `platform`
//   "scripted"  ScriptedHost: takes every call; the platform field reports `platform`; a
//               script's `host METHOD TEXT` lines send its messages
// An empty platform leaves the platform field without a value.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// Installs the stand-in in HostBridge and routes the script runner's host lines to it: with the
// scripted host they become its messages (ScriptedHost::Send); with another host such a line is
// refused with an error saying that it needs the scripted host. Throws std::invalid_argument
// naming `kind` when it is none of the three.
void InstallDesktopHost(std::string_view kind, const std::string& platform);

}  // namespace engine
