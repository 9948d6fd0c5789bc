// The output as a whole: listener gating and pausing all sound by reason, also through the
// window and application events.
#include <SDL.h>

#include "audio_fixture.h"

namespace audio_test {
namespace {

// Checks what silences or halts the output as a whole, apart from a source's own state. Without an
// enabled listener on an active object the output volume reads zero while playback goes on; a
// pause holds the sounds until the last of its named reasons is released. Push brings in window
// and application events through SDL, and RunFrames moves the playback clock on by 0.1 s a frame.
TEST_F(AudioTest, NothingIsHeardWithoutAnEnabledListener) {
    auto& source = Source();
    source.loop = true;
    source.SetVolume(0.5f);
    source.Play();
    EXPECT_FLOAT_EQ(source.OutputVolume(), 0.0f);
    EXPECT_TRUE(source.IsPlaying()) << "a source goes on playing unheard";

    auto& listener = Listener();
    EXPECT_FLOAT_EQ(source.OutputVolume(), 0.5f);
    listener.SetEnabled(false);
    EXPECT_FLOAT_EQ(source.OutputVolume(), 0.0f);
    listener.SetEnabled(true);
    listener.Owner().SetActive(false);
    EXPECT_FLOAT_EQ(source.OutputVolume(), 0.0f) << "a listener on an inactive object does not listen";
    listener.Owner().SetActive(true);
    // A new volume shows that the output follows the present setting and does not merely bring
    // back the 0.5 heard before.
    source.SetVolume(0.25f);
    EXPECT_FLOAT_EQ(source.OutputVolume(), 0.25f);
    world.Destroy(listener.Owner());
    RunFrames();
    EXPECT_FALSE(engine::Audio::Heard());
    EXPECT_FLOAT_EQ(source.OutputVolume(), 0.0f);
}

// The queue is emptied right after the push, so the engine has to react inside SDL_PushEvent,
// which is when SDL calls event watchers. Nothing is left for a later poll.
void Push(Uint32 type, Uint8 windowEvent = 0) {
    SDL_Event event{};
    event.type = type;
    event.window.event = windowEvent;
    SDL_PushEvent(&event);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

TEST_F(AudioTest, SoundPausesByReasonUntilTheLastReasonIsReleased) {
    using Reasons = std::vector<std::string>;
    struct Step {
        std::function<void()> act;
        Reasons held;
    };
    // Each step builds on the state the earlier ones left, so their order matters. Losing focus
    // twice holds one reason, which a single gain releases, and resuming a reason that is not held
    // changes nothing.
    const Step steps[] = {
        {[] { Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST); }, {"focus"}},
        {[] { Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST); }, {"focus"}},
        {[] { engine::Audio::PauseAll("ad"); }, {"focus", "ad"}},
        {[] { Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED); }, {"ad"}},
        {[] { engine::Audio::ResumeAll("focus"); }, {"ad"}},
        {[] { Push(SDL_APP_WILLENTERBACKGROUND); }, {"ad", "background"}},
        {[] { engine::Audio::ResumeAll("ad"); }, {"background"}},
        {[] { Push(SDL_APP_DIDENTERFOREGROUND); }, {}},
        {[] { engine::Audio::ResumeAll("ad"); }, {}},
    };
    int index = 0;
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(engine::Audio::PauseReasons(), step.held) << "step " << index;
        EXPECT_EQ(engine::Audio::Paused(), !step.held.empty()) << "step " << index;
        ++index;
    }
}

TEST_F(AudioTest, WhilePausedTheSoundsStandStill) {
    auto& source = Source();
    source.Play();
    RunFrames(2);
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
    RunFrames(10);
    EXPECT_TRUE(source.IsPlaying()) << "pausing all sound holds it; it does not stop it";
    EXPECT_NEAR(source.Time(), 0.2, 1e-4);

    auto& late = Source("Late");
    late.Play();
    RunFrames(10);
    EXPECT_NEAR(late.Time(), 0.0, 1e-9) << "a sound started while paused waits too";

    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
    // The clip lasts 0.5 s, so two more frames bring the first sound to 0.4 and the late one to
    // 0.2 with both still short of the end.
    RunFrames(2);
    EXPECT_NEAR(source.Time(), 0.4, 1e-4);
    EXPECT_NEAR(late.Time(), 0.2, 1e-4);
}

TEST_F(AudioTest, ASourcePausedByItselfStaysPausedWhenAllSoundResumes) {
    auto& held = Source("Held");
    auto& free = Source("Free");
    held.loop = free.loop = true;
    held.Play();
    free.Play();
    // Paused before any frame has run, so its position must still be 0 at the end.
    held.Pause();
    engine::Audio::PauseAll("ad");
    engine::Audio::ResumeAll("ad");
    RunFrames(2);
    EXPECT_FALSE(held.IsPlaying());
    EXPECT_NEAR(held.Time(), 0.0, 1e-9);
    EXPECT_NEAR(free.Time(), 0.2, 1e-4);
}

}  // namespace
}  // namespace audio_test
