/*
 * Maps each kind of request to a host method name and an optional log line.
 */
#include "game/ads/advertising_system.h"

#include "engine/host/host_bridge.h"
#include "engine/log/log.h"

void AdvertisingSystem::CallHost(const std::string& logLine, const std::string& method) {
    if (!logLine.empty()) engine::Log::Info(logLine);
    engine::HostBridge::Call(method);
}

void AdvertisingSystem::ADShowKaiPing() { CallHost("ADShowKaiPing", "ADShowKaiPing"); }
void AdvertisingSystem::ADShowBanner() { CallHost("ADShowBanner", "ADShowBanner"); }
// Does not use CallHost, which takes no argument for the host and returns nothing; AdEmpty needs
// the result to answer a refused request itself.
bool AdvertisingSystem::ADShowReward(const std::string& award) {
    engine::Log::Info("ADShowReward:" + award);
    return engine::HostBridge::Call("ADShowReward", award);
}
void AdvertisingSystem::ADShowNative() { CallHost("ADShowNative", "ADShowNative"); }
void AdvertisingSystem::ADShowNative_IntervalTime() {
    CallHost("ADShowNative_IntervalTime", "ADShowNative_IntervalTime");
}
void AdvertisingSystem::ADShowNative_IntervalNumber() {
    CallHost("ADShowNative_IntervalNumber", "ADShowNative_IntervalNumber");
}
void AdvertisingSystem::ADShowChaPing() { CallHost("ADShowChaPing", "ADShowChaPing"); }
// The empty first argument means this request leaves no log line.
void AdvertisingSystem::ADShowQuit() { CallHost("", "ADShowQuit"); }
// The log line and the host method differ here: the host knows it as "MoreExciting", without the
// prefix.
void AdvertisingSystem::ADShowMoreExciting() { CallHost("ADShowMoreExciting", "MoreExciting"); }
void AdvertisingSystem::ADShowMobileType() { CallHost("ADShowMobileType", "ADShowMobileType"); }
void AdvertisingSystem::YinSiZhengCe() { CallHost("YinSiZhengCe", "YinSiZhengCe"); }
