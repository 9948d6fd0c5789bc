// Audio2DManager: its sources on the root object, the clip cache and its failures, and the
// switches, played through the dummy sound output with frames stepped by hand.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <memory>
#include <string>
#include <vector>

#include "basic/audio/audio2d_manager.h"
#include "basic/core/framework_exception.h"
#include "basic/core/game_manager.h"
#include "basic/core/manager_internal.h"
#include "basic/module.h"
#include "engine/assets/resource_store.h"
#include "engine/log/log.h"
#include "tests/support/world_fixture.h"

namespace {

using QORVA::Basic::Audio2DManager;
using QORVA::Basic::FrameworkException;
using QORVA::Basic::GameManager;

// `kTone` is found below the resource root that `SetUp` installs, while `kMissing` has no clip
// there. `kMissingLog` repeats the path of `kMissing` inside the whole expected message, so the
// two must change together.
constexpr const char* kTone = "Musics/Tone";
constexpr const char* kMissing = "Musics/Missing";
const std::string kMissingLog = "音频资源获取为null , clipPath = Musics/Missing";

class Audio2D : public test::WorldTest {
protected:
    Audio2D() : WorldTest(1.0 / 60.0) {}
    // The resource root is set before anything can ask for a clip. `Instance()` alone gives a root
    // without managers; the frame after it runs discovery, and until then `Audio()` would throw.
    void SetUp() override {
        WorldTest::SetUp();
        QORVA::Basic::RegisterModule();
        engine::ResourceStore::Instance().SetRoots({CC_TEST_DATA_DIR "/resources"});
        NewWorld();  // made on the test root, as the game makes its world
        GameManager::Instance();
        RunFrames();
    }
    void TearDown() override {
        WorldTest::TearDown();  // the world ends before its resource root goes
        engine::ResourceStore::Instance().ResetRoots();
        engine::Log::SetEchoToStderr(true);
    }
    Audio2DManager& Audio() { return GameManager::Instance().GetManager<Audio2DManager>(); }
    // Adding 0.5 before the cast rounds to the nearest whole frame: 0.25 s gives 15.5 and so 15
    // frames. Without it, a product just below a whole number would lose a frame.
    void Seconds(double s) { RunFrames(int(s * 60.0 + 0.5)); }
};

TEST_F(Audio2D, InitDataAddsFlatSourcesToTheRootObject) {
    Audio2DManager& audio = Audio();
    engine::SceneObject& root = GameManager::Instance().Owner();
    struct Expected {
        engine::AudioSource* source;
        bool loop;
        float volume;
    };
    // Only the background source loops, and it starts at 0.2 where the others start at full
    // volume.
    const Expected sources[] = {{audio.NormalSource(0), false, 1.0f},
                                {audio.NormalSource(1), false, 1.0f},
                                {audio.BackgroundSource(), true, 0.2f},
                                {audio.ShotSource(), false, 1.0f}};
    for (const Expected& e : sources) {
        ASSERT_NE(e.source, nullptr);
        EXPECT_EQ(&e.source->Owner(), &root);
        EXPECT_EQ(e.source->loop, e.loop);
        EXPECT_EQ(e.source->Volume(), e.volume);
        EXPECT_EQ(e.source->spatialBlend, 0.0f);
        EXPECT_FALSE(e.source->IsPlaying());
    }
    // Two normal sources exist, so 2 is the first index past the end; this getter answers null
    // where `PlayNormal` and `StopNormal` throw.
    EXPECT_EQ(audio.NormalSource(2), nullptr);
}

TEST_F(Audio2D, PlayBackgroundRestartsTheSameClipAtTheNewVolume) {
    Audio2DManager& audio = Audio();
    engine::AudioSource& music = *audio.BackgroundSource();
    audio.PlayBackground(kTone, 0.05f);
    Seconds(0.25);
    EXPECT_TRUE(music.IsPlaying());
    // The 15 frames add up to 0.25 s; the looser bound of 0.2 leaves room for how the source
    // advances its time.
    EXPECT_GT(music.Time(), 0.2);
    EXPECT_EQ(music.Volume(), 0.05f);

    audio.PlayBackground(kTone, 0.5f);
    // No frame has run since the second call, so an exact zero shows that the clip was rewound by
    // the call itself, even though it was already playing.
    EXPECT_EQ(music.Time(), 0.0);
    EXPECT_EQ(music.Volume(), 0.5f);
    Seconds(1.0);  // longer than the clip: it loops
    EXPECT_TRUE(music.IsPlaying());
}

TEST_F(Audio2D, PausedBackgroundResumesWhereItWasAndANewClipStartsRegardless) {
    Audio2DManager& audio = Audio();
    engine::AudioSource& music = *audio.BackgroundSource();
    audio.PlayBackground(kTone, 0.2f);
    Seconds(0.2);
    audio.EnablePlayBackground(false);
    // Read after the pause. The next 12 frames must not move this position, otherwise the
    // comparison after resuming fails.
    const double at = music.Time();
    Seconds(0.2);
    EXPECT_FALSE(music.IsPlaying());
    audio.EnablePlayBackground(true);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_NEAR(music.Time(), at, 1e-9);

    // Switching the background off pauses what is playing but does not block a later
    // `PlayBackground`, unlike the switches for shots and normal sources.
    audio.EnablePlayBackground(false);
    audio.PlayBackground(kTone, 0.2f);
    EXPECT_TRUE(music.IsPlaying());
}

TEST_F(Audio2D, ShotsOverlapAndAreSkippedWithoutLoadingWhileSwitchedOff) {
    Audio2DManager& audio = Audio();
    // `Mix_Playing(-1)` counts the busy channels of the whole mixer, so the test compares against
    // a baseline. No frame runs between the two shots, and both must still hold a channel of their
    // own.
    const int before = Mix_Playing(-1);
    audio.PlayShot(kTone);
    audio.PlayShot(kTone);
    EXPECT_EQ(Mix_Playing(-1), before + 2) << "the second shot does not cut the first";

    audio.EnablePlayShot(false);
    // Looking this path up would log a problem, so an empty list proves that the switch is tested
    // before the clip is fetched.
    audio.PlayShot(kMissing);
    EXPECT_TRUE(problems.empty()) << "nothing was looked up";
    audio.EnablePlayShot(true);
    audio.PlayShot("");
    EXPECT_TRUE(problems.empty());
}

TEST_F(Audio2D, AMissingClipIsReportedEveryTimeAndChangesNothing) {
    Audio2DManager& audio = Audio();
    engine::AudioSource& music = *audio.BackgroundSource();
    audio.PlayBackground(kTone, 0.3f);
    audio.PlayBackground(kMissing, 0.9f);
    audio.PlayShot(kMissing);
    audio.PlayNormal(kMissing, 0);
    // Three calls on three kinds of source give three identical messages, so a failed lookup is
    // reported again each time.
    EXPECT_EQ(problems, (std::vector<std::string>(3, kMissingLog)));
    EXPECT_TRUE(music.IsPlaying());
    // The refused call asked for 0.9. The volume still being 0.3 shows that the clip is resolved
    // before the source is touched.
    EXPECT_EQ(music.Volume(), 0.3f);
    EXPECT_FALSE(audio.NormalSource(0)->IsPlaying());
}

TEST_F(Audio2D, NormalSourcesCheckTheIndexAndPathBeforeTheSwitch) {
    Audio2DManager& audio = Audio();
    // The switch is off for all the bad calls below, so their exceptions show that arguments are
    // validated even when nothing would be played.
    audio.EnablePlayNormal(false);
    struct Case {
        const char* path;
        int index;
    };
    for (const Case& c : {Case{"", 0}, Case{kTone, 2}, Case{kTone, -1}}) {
        SCOPED_TRACE(std::string(c.path) + " at " + std::to_string(c.index));
        try {
            audio.PlayNormal(c.path, c.index);
            // Records the failure without leaving the loop, so the remaining cases still run when
            // one call fails to throw.
            ADD_FAILURE() << "no error";
        } catch (const FrameworkException& e) {
            EXPECT_STREQ(e.what(), "PlayAudioNormal() error!");
        }
    }
    EXPECT_THROW(audio.StopNormal(2), FrameworkException);
    // A valid index and path with the switch off is no error: the call returns quietly and starts
    // nothing.
    audio.PlayNormal(kTone, 1);
    EXPECT_FALSE(audio.NormalSource(1)->IsPlaying()) << "switched off";

    audio.EnablePlayNormal(true);
    audio.PlayNormal(kTone, 1);
    EXPECT_TRUE(audio.NormalSource(1)->IsPlaying());
    audio.EnablePlayNormal(false);
    audio.StopNormal(1);  // the switch is not consulted
    EXPECT_FALSE(audio.NormalSource(1)->IsPlaying());
}

TEST_F(Audio2D, AfterClearDataNothingPlaysAndEveryIndexIsInvalid) {
    Audio2DManager& audio = Audio();
    audio.PlayBackground(kTone, 0.3f);
    // A `Ref` becomes empty once its object is destroyed, so it can be tested after the clear,
    // when a raw pointer would dangle.
    engine::Ref<engine::AudioSource> music(audio.BackgroundSource());
    QORVA::Basic::detail::ManagerAccess::ClearData(audio);
    RunFrames();
    EXPECT_FALSE(music) << "the sources are destroyed";
    EXPECT_EQ(GameManager::Instance().Owner().GetComponent<engine::AudioSource>(), nullptr);

    // With the sources gone, the background and shot calls do nothing, while the normal ones
    // throw: index 0 is now as invalid as 2 was before.
    audio.PlayBackground(kTone, 0.3f);
    audio.EnablePlayBackground(true);
    audio.PlayShot(kTone);
    EXPECT_THROW(audio.PlayNormal(kTone, 0), FrameworkException);
    EXPECT_THROW(audio.StopNormal(0), FrameworkException);
    EXPECT_TRUE(problems.empty());
}

}  // namespace
