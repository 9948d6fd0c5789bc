// The shipped sounds keep their balance: the music, played at its volume of 0.05, sits 15 to 20 dB
// under the effects (by the level of each whole clip), and the answers to a catch are as loud as
// the capture itself.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/assets/resource_store.h"

namespace {

// The RMS level of a 16-bit WAV file in dB of full scale.
double RmsDb(const std::string& storePath) {
    const std::string file = engine::ResourceStore::BuiltInRoot() + "/" + storePath + ".wav";
    SDL_AudioSpec wave;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.c_str(), &wave, &data, &length)) {
        ADD_FAILURE() << file << ": " << SDL_GetError();
        return 0.0;
    }
    EXPECT_EQ(wave.format, AUDIO_S16LSB) << file;
    const auto* samples = reinterpret_cast<const Sint16*>(data);
    const size_t count = length / sizeof(Sint16);
    double sum = 0.0;
    for (size_t i = 0; i < count; ++i) sum += double(samples[i]) * samples[i];
    SDL_FreeWAV(data);
    return 10.0 * std::log10(sum / double(count) / (32768.0 * 32768.0));
}

TEST(SoundBalanceTest, TheMusicSitsFifteenToTwentyDecibelsUnderTheEffects) {
    const double music = RmsDb("Musics/Background") + 20.0 * std::log10(0.05);  // as the game plays it
    for (const char* effect : {"Musics/Captured", "Musics/Correct", "Musics/Click"}) {
        const double gap = RmsDb(effect) - music;
        EXPECT_GE(gap, 15.0) << effect << " is only " << gap << " dB over the music";
        EXPECT_LE(gap, 20.0) << effect << " is " << gap << " dB over the music";
    }
}

TEST(SoundBalanceTest, TheAnswersAndJinglesAreNearTheCapturesLevel) {
    const double capture = RmsDb("Musics/Captured");
    for (const char* sound :
         {"Musics/Correct", "Musics/Mistake", "Musics/Success", "Musics/Failure", "Musics/AllClear", "Musics/Tick"})
        EXPECT_NEAR(RmsDb(sound), capture, 8.0) << sound;
}

}  // namespace
