/*
 * Runs at most one simulated advertisement at a time, held in showing_ and timed by the real-time
 * clock. Invoke starts one through Show; OnFrameStart and Close end it through Finish, while the
 * native close method and the destructor take it down themselves. Each of these ways out has to
 * resume the sound, and those that can end a rewarded one also have to post its answer.
 */
#include "engine/host/backends/sim/sim_host.h"

#include <SDL.h>

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/host/host_bridge.h"
#include "engine/host/backends/sim/sim_overlay_layout.h"
#include "engine/time/time.h"

namespace engine {

namespace {
// The reason under which the game's sound is held while an advertisement shows.
constexpr const char* kAudioPauseReason = "ad";
}  // namespace

SimHost::SimHost(SimHostDef def) : def_(std::move(def)) {}

SimHost::~SimHost() {
    if (!showing_) return;
    Audio::ResumeAll(kAudioPauseReason);
    // This holds even when the full time has passed but no frame start has finished the overlay
    // yet.
    if (showing_->kind == SimAdKind::Rewarded) Answer("fail: the host closed");
}

std::optional<SimOverlay> SimHost::Overlay() const {
    if (!showing_) return std::nullopt;
    // Time can run past the end before the next frame start closes the overlay; the clamp keeps
    // elapsed within the duration.
    double elapsed = std::clamp(Time::RealtimeSinceStartup() - showing_->startedAt, 0.0, showing_->duration);
    return SimOverlay{showing_->kind, showing_->duration, elapsed};
}

void SimHost::Close() {
    if (showing_) Finish();
}

bool SimHost::HandlePointerDown(Vec2 point, int screenWidth, int screenHeight) {
    if (!showing_) return false;
    SDL_Rect close = LayoutSimOverlay(screenWidth, screenHeight).closeButton;
    SDL_Point p{int(point.x), int(point.y)};
    if (SDL_PointInRect(&p, &close)) Close();
    return true;
}

bool SimHost::Invoke(std::string_view method, const std::optional<std::string>&) {
    if (method == def_.closeNativeMethod) {
        // Only a native overlay is taken down here; with another kind showing, or none, the call
        // is taken and changes nothing.
        if (showing_ && showing_->kind == SimAdKind::Native) {
            showing_.reset();
            Audio::ResumeAll(kAudioPauseReason);
        }
        return true;
    }
    auto request =
        std::find_if(def_.requests.begin(), def_.requests.end(), [&](const auto& r) { return r.first == method; });
    if (request != def_.requests.end()) Show(request->second);
    return true;
}

std::optional<std::string> SimHost::ReadStaticText(std::string_view field) {
    if (field != def_.platformField || def_.platform.empty()) return std::nullopt;
    return def_.platform;
}

void SimHost::OnFrameStart() {
    if (showing_ && Time::RealtimeSinceStartup() - showing_->startedAt >= showing_->duration) Finish();
}

void SimHost::Show(SimAdKind kind) {
    bool rewardedShowing = showing_ && showing_->kind == SimAdKind::Rewarded;
    if (kind == SimAdKind::Rewarded && rewardedShowing) {
        Answer("fail: another rewarded advertisement is showing");
        return;
    }
    // A rewarded request gets past this line and overwrites the overlay that is up. That one needs
    // no answer, since it cannot be a rewarded one here.
    if (showing_ && kind != SimAdKind::Rewarded) return;
    double duration = kind == SimAdKind::Rewarded ? def_.rewardedSeconds : def_.adSeconds;
    showing_ = Showing{kind, Time::RealtimeSinceStartup(), duration};
    Audio::PauseAll(kAudioPauseReason);
}

void SimHost::Finish() {
    // Needs showing_ to hold a value, which both callers check. The copy is made because the kind
    // and start time are still needed after the reset.
    Showing ended = *showing_;
    showing_.reset();
    Audio::ResumeAll(kAudioPauseReason);
    if (ended.kind != SimAdKind::Rewarded) return;
    // The clock decides, not the way it was closed: with 5 seconds to watch, a press at 5.2 still
    // earns the reward and one at 4.9 fails.
    bool watched = Time::RealtimeSinceStartup() - ended.startedAt >= ended.duration;
    Answer(watched ? def_.rewardEarned : "fail: closed before the end");
}

void SimHost::Answer(std::string text) {
    HostBridge::Post({.object = "", .method = def_.answerMethod, .text = std::move(text)});
}

}  // namespace engine
