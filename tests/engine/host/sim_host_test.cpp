/*
 * Plays through simulated advertisements: a bridge call opens an overlay, frames or a close end
 * it, and a rewarded one sends its result back as a message. The fixture's frames are 0.1 s, so
 * durations are checked by counting frames. Later tests follow the same state outward, to the
 * audio pause, pointer and key input and the drawn picture. The last one draws the overlay alone
 * on a software renderer, without a host or a world.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <functional>

#include "engine/audio/audio.h"
#include "engine/host/backends/sim/sim_host.h"
#include "engine/host/backends/sim/sim_overlay.h"
#include "engine/host/backends/sim/sim_overlay_layout.h"
#include "engine/render/render_system.h"
#include "engine/render/video_output.h"
#include "tests/engine/host/host_fixture.h"

using engine::HostBridge;
using engine::SimAdKind;
using engine::SimHost;

namespace {

// Frames of 0.1 s; advertisements last 1 s, rewarded ones 2 s.
class SimHostTest : public host_test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // The bridge owns the host; the test keeps a plain pointer that goes stale as soon as
        // another host is installed.
        host = &HostBridge::Install(std::make_unique<SimHost>(
            engine::SimHostDef{.platform = "OPPO", .adSeconds = 1.0, .rewardedSeconds = 2.0}));
        HostBridge::SetDefaultReceiver("Front");
        front = &AddReceiver("Front");
        RunFrames(1);
    }

    std::vector<std::string> AnswerTexts() const {
        std::vector<std::string> out;
        for (auto& r : front->received) out.push_back(r.text);
        return out;
    }

    SimHost* host = nullptr;
    // Owned by the scene object in the world, not by the fixture.
    host_test::Receiver* front = nullptr;
};

using Texts = std::vector<std::string>;

TEST_F(SimHostTest, ARewardedAdWatchedToTheEndEarnsTheReward) {
    // With the scale at zero, scaled time stands still. The advertisement must count real frame
    // time, or it would never end.
    engine::Time::SetTimeScale(0.0f);  // the game stops its own time while the player watches
    HostBridge::Call("ADShowReward", "Reward");
    ASSERT_TRUE(host->Overlay());
    EXPECT_EQ(host->Overlay()->kind, SimAdKind::Rewarded);
    RunFrames(19);
    EXPECT_TRUE(host->Overlay()) << "1.9 s of 2 s shown";
    EXPECT_TRUE(front->received.empty());
    // The twentieth frame makes 2.0 s. The overlay ends and the answer arrives within this same
    // frame, so the host moves on before the queue is delivered.
    RunFrames(1);
    EXPECT_FALSE(host->Overlay());
    EXPECT_EQ(AnswerTexts(), Texts{"Reward"});
    EXPECT_EQ(front->received[0].method, "ReceiveRewardFromAndroid");
    RunFrames(30);
    EXPECT_EQ(AnswerTexts(), Texts{"Reward"}) << "one answer per request";
}

TEST_F(SimHostTest, ARewardedAdClosedEarlyAnswersAFailure) {
    HostBridge::Call("ADShowReward", "Reward");
    // Ten frames are 1.0 s, half of what the reward needs.
    RunFrames(10);
    host->Close();
    EXPECT_FALSE(host->Overlay());
    // Close removes the overlay at once, but its answer goes through the queue and needs a frame.
    RunFrames(1);
    ASSERT_EQ(front->received.size(), 1u);
    EXPECT_NE(front->received[0].text.find("fail"), std::string::npos) << front->received[0].text;
}

TEST_F(SimHostTest, OtherAdsCloseByThemselvesWithoutAnAnswer) {
    const std::pair<const char*, SimAdKind> requests[] = {{"ADShowChaPing", SimAdKind::Interstitial},
                                                          {"ADShowNative", SimAdKind::Native},
                                                          {"ADShowKaiPing", SimAdKind::Splash}};
    for (auto [method, kind] : requests) {
        SCOPED_TRACE(method);
        EXPECT_TRUE(HostBridge::Call(method));
        ASSERT_TRUE(host->Overlay());
        EXPECT_EQ(host->Overlay()->kind, kind);
        // Nine frames are 0.9 s of the 1 s these kinds last; the tenth completes it.
        RunFrames(9);
        EXPECT_TRUE(host->Overlay());
        RunFrames(1);
        EXPECT_FALSE(host->Overlay());
    }
    EXPECT_TRUE(front->received.empty());
}

TEST_F(SimHostTest, RequestsMeetingAShowingAdFollowOneRule) {
    struct Case {
        const char* what;
        const char* first;
        const char* second;
        SimAdKind showing;  // after the second request
        // What the receiver holds one frame after the second request, while an advertisement is
        // still showing.
        Texts answersAtOnce;
    };
    const Case cases[] = {
        {"rewarded replaces an interstitial", "ADShowChaPing", "ADShowReward", SimAdKind::Rewarded, {}},
        {"an interstitial waits out a rewarded", "ADShowReward", "ADShowChaPing", SimAdKind::Rewarded, {}},
        {"a second interstitial is taken, not shown", "ADShowNative", "ADShowChaPing", SimAdKind::Native, {}},
        {"a second rewarded is refused",
         "ADShowReward",
         "ADShowReward",
         SimAdKind::Rewarded,
         {"fail: another rewarded advertisement is showing"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Also drops the failure that closing a rewarded advertisement at the end of the previous
        // case sent.
        front->received.clear();
        if (std::string(c.first) == "ADShowReward") HostBridge::Call(c.first, "Reward");
        else HostBridge::Call(c.first);
        // 0.3 s is well short of the shortest duration, so the first advertisement is sure to be
        // showing when the second request comes.
        RunFrames(3);
        if (std::string(c.second) == "ADShowReward") HostBridge::Call(c.second, "Reward");
        else HostBridge::Call(c.second);
        ASSERT_TRUE(host->Overlay());
        EXPECT_EQ(host->Overlay()->kind, c.showing);
        RunFrames(1);
        EXPECT_EQ(AnswerTexts(), c.answersAtOnce);
        // Leaves no overlay for the next case, and the frame after it delivers the answer, if
        // there is one, before the records are cleared.
        host->Close();
        RunFrames(1);
    }
}

TEST_F(SimHostTest, TheNativeAdCanBeTakenDownByTheGame) {
    HostBridge::Call("ADShowNative");
    HostBridge::Call("DestroyNativeAd");
    EXPECT_FALSE(host->Overlay());
    HostBridge::Call("ADShowReward", "Reward");
    HostBridge::Call("DestroyNativeAd");
    EXPECT_TRUE(host->Overlay()) << "only a native advertisement is taken down";
}

TEST_F(SimHostTest, TheGamesSoundPausesWhileAnAdShowsAndComesBackHoweverItEnds) {
    struct Case {
        const char* what;
        const char* method;
        // Runs after one frame has passed and a second request was made; it must leave the sound
        // free of the "ad" reason.
        std::function<void()> end;
    };
    const Case cases[] = {
        {"an interstitial runs out", "ADShowChaPing", [this] { RunFrames(10); }},
        {"a rewarded one is watched", "ADShowReward", [this] { RunFrames(20); }},
        {"the player closes it", "ADShowReward", [this] { host->Close(); }},
        {"the game takes a native one down", "ADShowNative", [] { HostBridge::Call("DestroyNativeAd"); }},
        {"the host goes", "ADShowKaiPing", [] { HostBridge::InstallNone(); }},
    };
    engine::Audio::PauseAll("focus");  // another party's pause is left alone
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts with a host of its own, since the last one removes it altogether.
        host = &HostBridge::Install(
            std::make_unique<SimHost>(engine::SimHostDef{.adSeconds = 1.0, .rewardedSeconds = 2.0}));
        EXPECT_EQ(engine::Audio::PauseReasons(), Texts{"focus"});
        if (std::string(c.method) == "ADShowReward") HostBridge::Call(c.method, "Reward");
        else HostBridge::Call(c.method);
        RunFrames(1);
        EXPECT_EQ(engine::Audio::PauseReasons(), (Texts{"focus", "ad"}));
        // If each request added its own pause, ending the overlay once would leave the sound
        // stopped.
        HostBridge::Call("ADShowChaPing");  // meets the showing one: still one pause
        c.end();
        // In that case the host has been destroyed, so the pointer must not be followed.
        if (std::string(c.what) != "the host goes") {
            EXPECT_FALSE(host->Overlay());
        }
        // Checked with no frame in between: closing, taking down and removing the host lift the
        // pause at once.
        EXPECT_EQ(engine::Audio::PauseReasons(), Texts{"focus"});
        host = nullptr;
    }
    // The pause reasons are shared by the whole process, so the test takes back the one it added.
    engine::Audio::ResumeAll("focus");
    EXPECT_FALSE(engine::Audio::Paused());
}

TEST_F(SimHostTest, ReportsThePlatformInItsOneField) {
    EXPECT_EQ(HostBridge::ReadStaticText("platformName"), "OPPO");
    EXPECT_EQ(HostBridge::ReadStaticText("somethingElse"), std::nullopt);
    HostBridge::Install(std::make_unique<SimHost>());
    EXPECT_EQ(HostBridge::ReadStaticText("platformName"), std::nullopt) << "no --platform given";
}

TEST_F(SimHostTest, APendingRewardedAdIsAnsweredWhenTheHostGoes) {
    HostBridge::Call("ADShowReward", "Reward");
    HostBridge::InstallNone();
    // The failure was queued as the host went away, so its delivery must not depend on the host
    // still existing.
    RunFrames(1);
    ASSERT_EQ(front->received.size(), 1u);
    EXPECT_NE(front->received[0].text.find("fail"), std::string::npos);
}

TEST_F(SimHostTest, TheOverlayTakesEveryPressAndItsCloseButtonCloses) {
    const int w = 800, h = 600;
    EXPECT_FALSE(host->HandlePointerDown({400, 300}, w, h)) << "nothing shows: the game gets the press";
    HostBridge::Call("ADShowReward", "Reward");
    // Neither this press nor the one at (5, 5) hits the button. Both are swallowed, and the
    // overlay stays.
    EXPECT_TRUE(host->HandlePointerDown({400, 300}, w, h));
    EXPECT_TRUE(host->HandlePointerDown({5, 5}, w, h));
    EXPECT_TRUE(host->Overlay());
    // The layout depends on the output size, so it is asked for with the same w and h that go
    // along with the press; its centre is then sure to hit.
    SDL_Rect close = engine::LayoutSimOverlay(w, h).closeButton;
    EXPECT_TRUE(host->HandlePointerDown({float(close.x + close.w / 2), float(close.y + close.h / 2)}, w, h));
    EXPECT_FALSE(host->Overlay());
}

TEST_F(SimHostTest, OnScreenTheOverlayCoversTheGameAndTakesTheInputMeantForIt) {
    const int w = 320, h = 180;
    auto output = engine::VideoOutput::OpenHeadless(w, h);
    engine::RenderSystem render(world, *output);
    engine::ShowSimOverlay(world, render);
    const SDL_Rect close = engine::LayoutSimOverlay(w, h).closeButton;
    auto closePixel = [&] { return output->PixelAt(close.x + 2, close.y + 2); };
    auto pushKey = [](SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    };
    // Peeks without removing, so asking does not change the queue. With room for one event the
    // result is 0 or 1, not a full count.
    auto keysWaiting = [] {
        SDL_Event e;
        return SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYUP);
    };
    RunFrames(1);
    // The picture without an overlay, kept as the reference for its appearing and for its complete
    // disappearance later.
    const engine::Rgba8 gameOnly = closePixel();

    HostBridge::Call("ADShowReward", "Reward");
    // Pushed before the frame, so the frame handles its events with the overlay already showing.
    pushKey(SDLK_a);
    RunFrames(1);
    EXPECT_NE(closePixel(), gameOnly) << "the overlay is drawn";
    EXPECT_GT(closePixel().r, 150);
    EXPECT_EQ(keysWaiting(), 0) << "a key pressed while it shows is not the game's";
    EXPECT_TRUE(host->Overlay());

    SDL_Event tap{};
    tap.type = SDL_FINGERDOWN;
    // SDL gives finger positions as fractions of the window from 0 to 1, so the button's centre in
    // pixels is divided by the output size.
    tap.tfinger.x = (float(close.x) + float(close.w) / 2) / float(w);
    tap.tfinger.y = (float(close.y) + float(close.h) / 2) / float(h);
    SDL_PushEvent(&tap);
    // The touch has to be handled, the failure delivered and the picture drawn again without the
    // overlay, all of which the checks below look at.
    RunFrames(2);
    EXPECT_FALSE(host->Overlay()) << "a touch on the close button closes it";
    EXPECT_EQ(closePixel(), gameOnly);
    ASSERT_EQ(front->received.size(), 1u);
    EXPECT_NE(front->received[0].text.find("fail"), std::string::npos);

    HostBridge::Call("ADShowChaPing");
    pushKey(SDLK_ESCAPE);
    RunFrames(1);
    EXPECT_FALSE(host->Overlay()) << "escape closes it";

    pushKey(SDLK_a);
    RunFrames(1);
    EXPECT_EQ(keysWaiting(), 1) << "with nothing showing the game gets its keys";
    // The last key is still waiting, and SDL's event queue is shared by the process, so it would
    // otherwise turn up in a later test.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

TEST(SimOverlayDrawing, DrawsAMarkedOverlayWithACloseButtonAndRestoresTheRenderer) {
    const int w = 640, h = 360;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    SDL_SetRenderDrawColor(renderer, 200, 200, 200, 255);
    SDL_RenderClear(renderer);
    // A colour unlikely to be set by the drawing itself, so finding it again at the end shows that
    // the renderer's state was put back.
    SDL_SetRenderDrawColor(renderer, 1, 2, 3, 4);

    engine::DrawSimOverlay(renderer, {.kind = SimAdKind::Rewarded, .duration = 2.0, .elapsed = 1.0}, w, h);
    // SDL may hold drawing commands back; presenting carries them out, so the surface can be read
    // afterwards.
    SDL_RenderPresent(renderer);

    auto pixel = [&](int x, int y) {
        Uint8 r, g, b, a;
        // The pitch is in bytes and a pixel takes four, so a quarter of it is the row length in
        // pixels: 2560 bytes make 640.
        SDL_GetRGBA(static_cast<Uint32*>(surface->pixels)[y * surface->pitch / 4 + x], surface->format, &r, &g, &b, &a);
        return SDL_Color{r, g, b, a};
    };
    auto l = engine::LayoutSimOverlay(w, h);
    SDL_Color backdrop = pixel(2, 2);
    EXPECT_LT(backdrop.r, 100) << "the game beneath is dimmed";
    SDL_Color close = pixel(l.closeButton.x + 2, l.closeButton.y + 2);
    EXPECT_GT(close.r, 150);
    EXPECT_LT(close.g, 80);
    SDL_Color shown = pixel(l.progress.x + 2, l.progress.y + l.progress.h / 2);
    // With 1.0 s of 2.0 s elapsed the bar is filled to its middle, so a point two pixels from the
    // right end is still dark.
    SDL_Color notYet = pixel(l.progress.x + l.progress.w - 2, l.progress.y + l.progress.h / 2);
    EXPECT_GT(shown.r, 200) << "half the time shown: the bar's left end is lit";
    EXPECT_LT(notYet.r, 60);

    Uint8 r, g, b, a;
    SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
    EXPECT_EQ((std::array<int, 4>{r, g, b, a}), (std::array<int, 4>{1, 2, 3, 4}));
    // The renderer draws into the surface, so it has to go before the surface is freed.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace
