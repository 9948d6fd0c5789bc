// Audio sources on the dummy output: what plays when, pausing, overlapping one-shots, and what
// disabling does. Time is the fixed 0.1 s step of the fixture's clock.
#include <SDL_mixer.h>

#include <cstring>

#include "audio_fixture.h"

namespace audio_test {
namespace {

// Plays the half-second clip and compares IsPlaying and Time, which follow the fixture's clock,
// with Mix_Playing(-1), which counts the busy mixer channels. Calls such as Play and Pause fall
// between RunFrames calls, so an expected position is the number of frames played times 0.1 s.
// Refused plays show up as warnings in the fixture's problems list. The last tests leave the clock
// aside and compare decoded samples and fields loaded from content.
TEST_F(AudioTest, ClipPlaysForItsLengthOrLoops) {
    struct Case {
        bool loop;
        int frames;
        bool playing;
        double time;
    };
    // The clip is five frames long. At frame 5 a single run has ended and reads 0, while a loop
    // has wrapped to 0 and plays on; at frame 7 the loop stands at 0.7 - 0.5 = 0.2.
    const Case cases[] = {
        {false, 4, true, 0.4},
        {false, 5, false, 0.0},
        {true, 5, true, 0.0},
        {true, 7, true, 0.2},
    };
    for (const Case& c : cases) {
        auto& source = Source();
        source.loop = c.loop;
        source.Play();
        RunFrames(c.frames);
        EXPECT_EQ(source.IsPlaying(), c.playing) << "loop " << c.loop << " after " << c.frames << " frames";
        EXPECT_NEAR(source.Time(), c.time, 1e-4) << "loop " << c.loop << " after " << c.frames << " frames";
        // Each case gets a source of its own, and the extra frame lets the destroyed one go before
        // the next begins.
        world.Destroy(source.Owner());
        RunFrames();
    }
}

TEST_F(AudioTest, PauseHoldsThePositionAndUnPauseGoesOn) {
    auto& source = Source();
    source.Play();
    RunFrames(2);
    source.Pause();
    // Ten frames are a full second, twice the clip's length, so a clock that ran on during the
    // pause would have ended it.
    RunFrames(10);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.2, 1e-4);
    source.UnPause();
    RunFrames(2);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.4, 1e-4);
    // The fifth played frame: 0.2 before the pause and 0.3 after it make up the whole 0.5 s.
    RunFrames();
    EXPECT_FALSE(source.IsPlaying()) << "the paused time does not count toward the clip's length";
}

TEST_F(AudioTest, PlayRestartsTheClip) {
    auto& source = Source();
    source.Play();
    RunFrames(3);
    source.Play();
    EXPECT_NEAR(source.Time(), 0.0, 1e-9);
    EXPECT_EQ(Mix_Playing(-1), 1) << "the earlier run is replaced, not layered";
    // Without the restart 0.3 + 0.4 would be past the end; counted from the second Play the clip
    // is only at 0.4.
    RunFrames(4);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioTest, OneShotsOverlapEachOtherAndTheClip) {
    auto& source = Source();
    source.PlayOneShot(Clip("half"));
    RunFrames(3);
    source.PlayOneShot(Clip("half"), 0.5f);
    source.Play();
    EXPECT_EQ(Mix_Playing(-1), 3) << "two one-shots and the clip sound at once";
    // At 0.6 s the first one-shot is over, while the second and the clip, both begun at 0.3, are
    // 0.3 s in.
    RunFrames(3);
    EXPECT_TRUE(source.IsPlaying()) << "the second one-shot still sounds after the first has ended";
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(Mix_Playing(-1), 0) << "Stop ends the one-shots too";
}

TEST_F(AudioTest, MoreSoundsThanMixerChannelsAllSound) {
    auto& source = Source();
    // An argument of -1 asks for the number of channels without changing it. Eight sounds more
    // than that fit only if the output adds channels.
    const int sounds = Mix_AllocateChannels(-1) + 8;
    for (int i = 0; i < sounds; ++i) source.PlayOneShot(Clip("half"));
    EXPECT_EQ(Mix_Playing(-1), sounds);
    EXPECT_TRUE(problems.empty());
}

TEST_F(AudioTest, ADisabledSourceIsSilent) {
    enum class Way { DisableComponent, DeactivateObject, DeactivateParent, DestroyObject };
    for (Way way : {Way::DisableComponent, Way::DeactivateObject, Way::DeactivateParent, Way::DestroyObject}) {
        auto& parent = world.CreateObject("Parent");
        auto& object = world.CreateObject("Speaker", &parent.GetTransform());
        auto& source = object.AddComponent<engine::AudioSource>();
        source.clip = Clip("half");
        // Looping rules out the clip's own end as the reason for the silence.
        source.loop = true;
        source.Play();
        // When the object itself is destroyed the plain reference is no longer usable, so the
        // checks go through a Ref, which can be tested first.
        engine::Ref<engine::AudioSource> ref(&source);
        switch (way) {
            case Way::DisableComponent: source.SetEnabled(false); break;
            case Way::DeactivateObject: object.SetActive(false); break;
            case Way::DeactivateParent: parent.SetActive(false); break;
            case Way::DestroyObject: world.Destroy(object); break;
        }
        RunFrames();
        EXPECT_EQ(Mix_Playing(-1), 0) << "way " << int(way);
        if (ref) {
            EXPECT_FALSE(ref->IsPlaying()) << "way " << int(way);
        }
        // Only one of the ways destroys an object, and that is the child, so the parent is still
        // there to be removed after each round.
        world.Destroy(parent);
        RunFrames();
    }
}

TEST_F(AudioTest, PlayOnADisabledSourceWarnsAndPlaysNothing) {
    auto& source = Source();
    source.SetEnabled(false);
    source.Play();
    source.PlayOneShot(Clip("half"));
    EXPECT_FALSE(source.IsPlaying());
    // One warning for each refused call, Play first.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("'Speaker': Play ignored"), std::string::npos) << problems[0];
}

TEST_F(AudioTest, PlayOnAwakeStartsEachTimeTheSourceIsEnabled) {
    auto& source = Source();
    source.SetEnabled(false);
    for (bool playOnAwake : {true, false}) {
        source.playOnAwake = playOnAwake;
        source.SetEnabled(true);
        EXPECT_EQ(source.IsPlaying(), playOnAwake);
        // Two frames are less than the clip's length, so on the first round the source is disabled
        // in the middle of playing. The second round shows that the flag is read again at each
        // enabling.
        RunFrames(2);
        source.SetEnabled(false);
    }
}

TEST_F(AudioTest, AClipIsDecodedOnceAndABrokenOneIsRefused) {
    // These compare pointers: loading the same path twice gives the same clip, and with it the
    // same decoded chunk.
    EXPECT_EQ(Clip("half"), Clip("half"));
    EXPECT_EQ(Clip("half")->Chunk(), Clip("half")->Chunk());

    auto& source = Source();
    source.clip = Clip("broken");
    // The broken file still loads as a clip; it is refused only when played.
    ASSERT_TRUE(source.clip);
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.back().find("'broken' cannot be played"), std::string::npos) << problems.back();
}

TEST_F(AudioTest, ADecodedClipHoldsTheSamplesTheMixerDecodes) {
    auto clip = Clip("half");
    Mix_Chunk* chunk = clip->Chunk();
    ASSERT_NE(chunk, nullptr);
    // The mixer reads the clip's bytes in place, so the clip must stay alive during the call. The
    // final 1 makes the mixer close the reader; the returned chunk is the test's to free.
    Mix_Chunk* mixers = Mix_LoadWAV_RW(SDL_RWFromConstMem(clip->Bytes().data(), int(clip->Bytes().size())), 1);
    ASSERT_NE(mixers, nullptr) << Mix_GetError();
    // The lengths must match before the samples are compared, because memcmp reads that many bytes
    // from both buffers.
    ASSERT_EQ(chunk->alen, mixers->alen);
    EXPECT_EQ(std::memcmp(chunk->abuf, mixers->abuf, chunk->alen), 0);
    EXPECT_EQ(chunk->volume, mixers->volume);
    Mix_FreeChunk(mixers);
}

TEST_F(AudioTest, FieldsReadFromContent) {
    auto& source = Source();
    engine::PlainContext ctx;
    engine::LoadFields(
        source, {{"clip", "half"}, {"volume", 0.25}, {"loop", true}, {"spatialBlend", 1.0}, {"playOnAwake", false}},
        ctx);
    EXPECT_EQ(source.clip, Clip("half"));
    EXPECT_FLOAT_EQ(source.Volume(), 0.25f);
    EXPECT_TRUE(source.loop);
    EXPECT_FLOAT_EQ(source.spatialBlend, 1.0f);
    EXPECT_FALSE(source.playOnAwake);

    struct Bad {
        engine::Json fields;
        const char* message;
    };
    // One value of the wrong type, and one of the right type that names no resource.
    const Bad bad[] = {
        {{{"volume", "loud"}}, "field 'volume': expected a number"},
        {{{"clip", "nothing/here"}}, "'nothing/here' is not in the resource store"},
    };
    for (const Bad& b : bad) {
        try {
            engine::LoadFields(source, b.fields, ctx);
            ADD_FAILURE() << "accepted " << b.fields.dump();
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace audio_test
