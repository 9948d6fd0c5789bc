// AudioSource: plays sounds from a scene object through the sound output (audio.h).
//
// - clip and loop: what Play starts and whether it repeats; read when Play starts. Playing
//   opens the sound output with default settings when nobody has opened it yet.
// - Volume (0..1) applies at once to everything the source plays. The mixer gets
//   volume × one-shot scale, and 0 while no audio listener is enabled (audio_listener.h).
// - spatialBlend (0 flat .. 1 positional) is kept for content; the output is not positioned.
// - playOnAwake: Play whenever the source becomes enabled on an active object.
// - Play starts the clip from its beginning, replacing the clip's previous run. PlayOneShot
//   overlaps: it never cuts the clip or earlier one-shots. Stop ends everything the source
//   plays; Pause holds all of it at its position and UnPause goes on from there.
// - Only an enabled source on an active object plays: disabling it (or deactivating or
//   destroying its object) stops it, and Play or PlayOneShot on it log a warning and do nothing.
// - IsPlaying: something of this source sounds on the playback clock (started, not paused by
//   Pause, not run out). Audio::PauseAll stands the clock still; it does not change IsPlaying.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/assets/audio_clip.h"
#include "engine/audio/audio_internal.h"
#include "engine/reflect/class_builder.h"
#include "engine/scene/component.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;
    static void Describe(ClassBuilder<AudioSource>& c);

    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float spatialBlend = 0.0f;
    bool playOnAwake = true;

    float Volume() const { return volume_; }
    void SetVolume(float volume);

    // --- Playing
    void Play();
    void PlayOneShot(std::shared_ptr<AudioClip> sound, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();
    bool IsPlaying();

    // Seconds into the clip's current run (within one round for a looping clip); 0 when the
    // clip is not playing.
    double Time();
    // The volume (0..1) at which the mixer plays the clip now; 0 when it does not play it.
    float OutputVolume();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend void detail::RefreshSourceVolumes();

    struct Voice {
        uint64_t id = 0;
        std::shared_ptr<AudioClip> sound;  // held while it may still sound
        double length = 0.0;
        float scale = 1.0f;
        bool loop = false;
        bool isClip = false;  // started by Play, not a one-shot
        double start = 0.0;   // playback clock at position 0
        std::optional<double> pausedAt;
        int channel = -1;
    };

    bool CanPlay(const char* operation) const;
    void StartVoice(std::shared_ptr<AudioClip> sound, float scale, bool loop, bool isClip);
    void Prune();
    float OutputFor(const Voice& voice) const;
    Voice* ClipVoice();
    void Unlist();

    float volume_ = 1.0f;
    std::vector<Voice> voices_;
    bool listed_ = false;  // in its world's list of live sources
};

}  // namespace engine
