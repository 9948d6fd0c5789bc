// A long sound streams through the mixer's one music stream instead of being decoded whole; it
// plays, pauses, stops and keeps time as a decoded one does, and a second long sound while the
// stream is taken is decoded and plays beside it.
#include <SDL_mixer.h>

#include "audio_fixture.h"

namespace audio_test {
namespace {

// Checks that a seven-second sound takes the mixer's one music stream, and that Play falls back to
// a mixer channel while another source holds it. Mix_PlayingMusic and Mix_PausedMusic show the
// stream's state and Mix_Playing(-1) counts the channels, which tells the two ways apart. The
// stream is shared by the whole process, so each test stops its sources at the end and leaves it
// free for the next.
TEST_F(AudioTest, ALongSoundStreamsAndAShortOneIsDecoded) {
    ASSERT_NE(Clip("long")->Stream(), nullptr);
    EXPECT_NEAR(Clip("long")->StreamLength(), kLongSeconds, 1e-3);
    EXPECT_EQ(Clip("half")->Stream(), nullptr) << "decoding half a second whole costs less than streaming it";

    auto& source = Source();
    source.clip = Clip("long");
    source.SetVolume(0.5f);
    source.Play();
    // The listener arrives after Play, so the volume of a stream already running has to rise from
    // silence to the source's 0.5.
    Listener();
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_Playing(-1), 0) << "no mixer channel, so no decoded chunk";
    EXPECT_FLOAT_EQ(source.OutputVolume(), 0.5f);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);

    RunFrames(3);
    source.Pause();
    EXPECT_EQ(Mix_PausedMusic(), 1);
    RunFrames(5);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.3, 1e-4);
    source.UnPause();
    EXPECT_EQ(Mix_PausedMusic(), 0);
    // The sound lasts 70 frames. Three were played before the pause and the five paused ones do
    // not count, so 67 remain.
    RunFrames(int(kLongSeconds * 10) - 3);
    EXPECT_FALSE(source.IsPlaying()) << "it ends after its length on the playback clock";

    source.loop = true;
    source.Play();
    // 72 frames are 7.2 s, one round of 7.0 and 0.2 of the next.
    RunFrames(int(kLongSeconds * 10) + 2);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.2, 1e-4) << "a looping stream keeps time within one round";
    source.Stop();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(AudioTest, WhileTheStreamIsTakenALongSoundIsDecodedAndBothPlay) {
    auto& first = Source("First");
    auto& second = Source("Second");
    first.clip = Clip("long");
    second.clip = Clip("long2");
    first.loop = second.loop = true;
    first.Play();
    second.Play();
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_Playing(-1), 1) << "the second plays on a channel";
    RunFrames(2);
    EXPECT_TRUE(first.IsPlaying());
    EXPECT_TRUE(second.IsPlaying());

    second.Stop();
    EXPECT_EQ(Mix_PlayingMusic(), 1) << "stopping the decoded one leaves the stream alone";
    first.Stop();
    // The choice between stream and channel is made anew at each Play, so the same source now
    // streams.
    second.Play();
    EXPECT_EQ(Mix_PlayingMusic(), 1) << "once free, the stream is taken again";
    EXPECT_EQ(Mix_Playing(-1), 0);
    second.Stop();
}

TEST_F(AudioTest, AllSoundPausesTheStreamAndAStreamPausedByItsSourceStaysPaused) {
    auto& source = Source();
    source.clip = Clip("long");
    source.loop = true;
    source.Play();
    engine::Audio::PauseAll("ad");
    EXPECT_EQ(Mix_PausedMusic(), 1);
    auto& late = Source("Late");
    late.clip = Clip("long2");
    // The first source still holds the stream, so this one goes to a channel and the music checks
    // below speak of the first source alone.
    late.Play();
    engine::Audio::ResumeAll("ad");
    EXPECT_EQ(Mix_PausedMusic(), 0);

    source.Pause();
    engine::Audio::PauseAll("focus");
    engine::Audio::ResumeAll("focus");
    EXPECT_EQ(Mix_PausedMusic(), 1) << "the source's own pause holds";
    source.UnPause();
    EXPECT_EQ(Mix_PausedMusic(), 0);
    source.Stop();
    late.Stop();
}

}  // namespace
}  // namespace audio_test
