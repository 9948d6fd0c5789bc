// AdvertisingSystem: the calls into the Android host activity, by method name. Each writes its
// log line (if any), then calls the host; any failure on the way (no host, no such method) is
// dropped without a message. Nothing waits for or reads a result; the rewarded request alone
// says whether the host took it, because its answer is what gives the game its time back.
#pragma once

#include <string>

class AdvertisingSystem {
public:
    static void ADShowKaiPing();  // splash
    static void ADShowBanner();
    // False when the host did not take the request (no host, no such method): no answer comes.
    static bool ADShowReward(const std::string& award);
    static void ADShowNative();
    static void ADShowNative_IntervalTime();
    static void ADShowNative_IntervalNumber();
    static void ADShowChaPing();  // interstitial
    static void ADShowQuit();
    static void ADShowMoreExciting();
    static void ADShowMobileType();
    static void YinSiZhengCe();  // privacy policy

    // A host method without argument, with an optional log line first (empty: none).
    static void CallHost(const std::string& logLine, const std::string& method);
};
