// Shared by the audio tests: the dummy sound output, a scratch resource root with WAV files
// written by hand, a world stepped in tenths of a second, and the warnings the log printed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/assets/audio_clip.h"
#include "engine/assets/resource_store.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/log/log.h"
#include "engine/module.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "tests/support/world_fixture.h"

namespace audio_test {

constexpr int kRate = 44100;          // the output's rate, so lengths come out exact
constexpr double kLongSeconds = 7.0;  // decoded, 1.2 MiB at the output's format

// A mono 16-bit PCM WAV file of `seconds` of a square wave.
inline std::string Wav(double seconds) {
    const uint32_t samples = uint32_t(seconds * kRate);
    std::string out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](uint16_t v) {
        for (int i = 0; i < 2; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
    };
    out += "RIFF";
    u32(36 + samples * 2);
    out += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i) u16(uint16_t((i / 50) % 2 ? 8000 : -8000));
    return out;
}

class AudioTest : public test::WorldTest {
protected:
    // One folder per process: ctest runs the tests of this suite side by side.
    static std::filesystem::path Root() {
        return std::filesystem::temp_directory_path() / ("cc-audio-test-" + std::to_string(getpid()));
    }

    static void SetUpTestSuite() {
        engine::RegisterEngineModule();
        ASSERT_TRUE(engine::Audio::Open({.dummy = true}));
        std::filesystem::create_directories(Root());
        std::ofstream(Root() / "half.wav", std::ios::binary) << Wav(0.5);
        // Long enough to be streamed rather than decoded whole.
        std::ofstream(Root() / "long.wav", std::ios::binary) << Wav(kLongSeconds);
        std::ofstream(Root() / "long2.wav", std::ios::binary) << Wav(kLongSeconds);
        std::ofstream(Root() / "broken.wav", std::ios::binary) << "RIFF not a sound at all";
        engine::ResourceStore::Instance().AddRoot(Root());
    }
    static void TearDownTestSuite() {
        engine::ResourceStore::Instance().ResetRoots();
        engine::Audio::Close();
        std::filesystem::remove_all(Root());
    }

    void TearDown() override {
        for (const auto& reason : engine::Audio::PauseReasons()) engine::Audio::ResumeAll(reason);
        WorldTest::TearDown();
    }
    static std::shared_ptr<engine::AudioClip> Clip(const char* path) {
        return engine::ResourceStore::Instance().Load<engine::AudioClip>(path);
    }
    engine::AudioSource& Source(const char* name = "Speaker") {
        auto& source = world.CreateObject(name).AddComponent<engine::AudioSource>();
        source.clip = Clip("half");
        return source;
    }
    engine::AudioListener& Listener() { return world.CreateObject("Camera").AddComponent<engine::AudioListener>(); }
};

}  // namespace audio_test
