// SimHost: a host that simulates the phone's advertisements for desktop play (--host sim).
//
// - A splash, interstitial or native request shows a marked advertisement overlay for
//   adSeconds of real time (the engine's time scale does not touch it), then it closes itself.
//   The player may close it earlier.
// - A rewarded request shows it for rewardedSeconds. Watched to the end, the host answers
//   `rewardEarned`; closed early, it answers a text containing "fail". Every rewarded request is
//   answered exactly once: one made while another rewarded one is showing is answered "fail" at
//   once, and one still showing when the host is destroyed is answered "fail" then.
// - While an overlay shows, a new splash/interstitial/native request is taken but shows nothing;
//   a rewarded request replaces a splash/interstitial/native overlay.
// - While an overlay shows, the game's sound is paused (engine::Audio::PauseAll under the reason
//   "ad"); it comes back when the overlay closes, however it closes, and when the host goes.
// - The platform field (platformField) reports `platform`; every other field reads nothing.
// - Every other method is taken and does nothing.
// Answers go through HostBridge::Post like a real host's, to the default receiver.
//
// ShowSimOverlay (sim_overlay.h) puts Overlay() on screen and hands it the player's presses
// (HandlePointerDown) and keys before the game's input system sees them. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/host/host.h"
#include "engine/math/vector.h"

namespace engine {

enum class SimAdKind { Splash, Interstitial, Native, Rewarded };

struct SimHostDef {
    std::string platform;  // what the platform field reports; empty reports nothing
    std::string platformField = "platformName";
    double adSeconds = 3.0;        // splash, interstitial, native
    double rewardedSeconds = 5.0;  // watched this long, a rewarded one earns its reward
    // The host methods that show an advertisement, and the one that takes a native one down.
    std::vector<std::pair<std::string, SimAdKind>> requests = {
        {"ADShowKaiPing", SimAdKind::Splash},
        {"ADShowChaPing", SimAdKind::Interstitial},
        {"ADShowNative", SimAdKind::Native},
        {"ADShowNative_IntervalTime", SimAdKind::Native},
        {"ADShowNative_IntervalNumber", SimAdKind::Native},
        {"ADShowReward", SimAdKind::Rewarded},
    };
    std::string closeNativeMethod = "DestroyNativeAd";
    // The answer to a rewarded request: this method with `rewardEarned`, or a text with "fail".
    std::string answerMethod = "ReceiveRewardFromAndroid";
    std::string rewardEarned = "Reward";
};

struct SimOverlay {
    SimAdKind kind = SimAdKind::Interstitial;
    double duration = 0.0;  // seconds of real time
    double elapsed = 0.0;
};

class SimHost final : public Host {
public:
    explicit SimHost(SimHostDef def = {});
    ~SimHost() override;
    SimHost(const SimHost&) = delete;
    SimHost& operator=(const SimHost&) = delete;

    // What is showing now, if anything.
    std::optional<SimOverlay> Overlay() const;
    // The player closes the overlay. A rewarded one closed before its end earns nothing.
    void Close();
    // A press at a screen pixel (from the top-left). While the overlay shows it takes every
    // press, and one on its close button closes it. False when nothing shows.
    bool HandlePointerDown(Vec2 point, int screenWidth, int screenHeight);

    bool Invoke(std::string_view method, const std::optional<std::string>& arg) override;
    std::optional<std::string> ReadStaticText(std::string_view field) override;
    // Closes an overlay whose time is up.
    void OnFrameStart() override;

private:
    struct Showing {
        SimAdKind kind;
        double startedAt;
        double duration;
    };
    void Show(SimAdKind kind);
    void Finish();
    void Answer(std::string text);

    SimHostDef def_;
    std::optional<Showing> showing_;
};

}  // namespace engine
