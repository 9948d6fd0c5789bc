/*
 * Keeps a list of voices per source and judges them by the playback clock, while the mixer only
 * makes them audible. Play and PlayOneShot check the source, then StartVoice chooses the stream or
 * a decoded chunk and records start, length and channel. No event reports the end of a sound:
 * Prune removes finished voices, and the queries and PlayOneShot call it first. Enabling puts the
 * source in the live list, through which a listener change reaches its voices.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/audio.h"
#include "engine/log/log.h"
#include "engine/scene/live_list.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

float Clamped(float value) { return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f; }

}  // namespace

void AudioSource::Describe(ClassBuilder<AudioSource>& c) {
    c.Base<Component>();
    c.ComponentFactory();
    c.Field("clip", &AudioSource::clip);
    c.Field("volume", &AudioSource::volume_);
    c.Field("loop", &AudioSource::loop);
    c.Field("spatialBlend", &AudioSource::spatialBlend);
    c.Field("playOnAwake", &AudioSource::playOnAwake);
    c.Method("Play", &AudioSource::Play);
    c.Method("Stop", &AudioSource::Stop);
    c.Method("Pause", &AudioSource::Pause);
    c.Method("UnPause", &AudioSource::UnPause);
}

AudioSource::~AudioSource() {
    Unlist();
    // Runs before voices_ is destroyed, so each channel stops before its voice lets go of the
    // clip.
    for (auto& v : voices_) detail::StopVoice(v.channel, v.id);
}

void AudioSource::SetVolume(float volume) {
    volume_ = Clamped(volume);
    for (auto& v : voices_) detail::SetVoiceVolume(v.channel, v.id, OutputFor(v));
}

float AudioSource::OutputFor(const Voice& voice) const {
    // volume_ is clamped again because Describe binds the member itself, so a value can arrive
    // without passing SetVolume.
    return Clamped(volume_) * Clamped(voice.scale) * detail::ListenerGain();
}

bool AudioSource::CanPlay(const char* operation) const {
    if (IsActiveAndEnabled() && !Owner().DestroyRequested()) return true;
    Log::Warning(std::string("AudioSource on '") + Name() + "': " + operation +
                 " ignored, the source is disabled or its object inactive");
    return false;
}

void AudioSource::StartVoice(std::shared_ptr<AudioClip> sound, float scale, bool repeat, bool isClip) {
    Audio::Open();
    Voice v;
    v.id = detail::NextVoiceId();
    v.scale = scale;
    v.loop = repeat;
    v.isClip = isClip;
    v.start = Audio::Now();
    // A long sound streams while the stream is free; otherwise, and for short sounds, it is
    // decoded whole.
    if (Mix_Music* stream = sound->Stream()) {
        v.channel = detail::StartStream(v.id, stream, repeat, OutputFor(v));
        v.length = sound->StreamLength();
    }
    // Reached both when the clip has no stream and when the stream is taken; the decoded length
    // then replaces the stream's.
    if (v.channel != detail::kStream) {
        Mix_Chunk* chunk = sound->Chunk();
        if (!chunk) {
            Log::Warning("AudioSource on '" + Name() + "': '" + sound->Path() + "' cannot be played");
            return;
        }
        v.length = detail::ChunkLength(*chunk);
        v.channel = detail::StartVoice(v.id, chunk, repeat, OutputFor(v));
    }
    v.sound = std::move(sound);
    // Kept even with channel -1, as when all channels are busy: the voice runs unheard on the
    // clock, and IsPlaying counts it until its length has passed.
    voices_.push_back(std::move(v));
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    if (!clip) {
        Log::Warning("AudioSource on '" + Name() + "': Play without a clip");
        return;
    }
    // Comes before StartVoice so that a long clip played again finds the stream free. One-shots
    // are left alone.
    std::erase_if(voices_, [](const Voice& v) {
        if (v.isClip) detail::StopVoice(v.channel, v.id);
        return v.isClip;
    });
    StartVoice(clip, 1.0f, loop, true);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> sound, float volumeScale) {
    if (!CanPlay("PlayOneShot")) return;
    if (!sound) {
        Log::Warning("AudioSource on '" + Name() + "': PlayOneShot without a sound");
        return;
    }
    // Without this, finished one-shots would pile up in a source whose state nobody asks for.
    Prune();
    StartVoice(std::move(sound), volumeScale, false, false);
}

void AudioSource::Stop() {
    for (auto& v : voices_) detail::StopVoice(v.channel, v.id);
    voices_.clear();
}

void AudioSource::Pause() {
    double now = Audio::Now();
    for (auto& v : voices_) {
        // A voice already paused keeps its position; computing it again would add the time spent
        // paused.
        if (v.pausedAt) continue;
        v.pausedAt = now - v.start;
        detail::PauseVoice(v.channel, v.id, true);
    }
}

void AudioSource::UnPause() {
    double now = Audio::Now();
    for (auto& v : voices_) {
        if (!v.pausedAt) continue;
        // Moves the start so that the position carries on: started at 10 and paused at 13 gives 3,
        // and resuming at 20 sets the start to 17.
        v.start = now - *v.pausedAt;
        v.pausedAt.reset();
        detail::PauseVoice(v.channel, v.id, false);
    }
}

void AudioSource::Prune() {
    double now = Audio::Now();
    std::erase_if(voices_, [&](const Voice& v) {
        double position = v.pausedAt ? *v.pausedAt : now - v.start;
        // A voice without a length goes even when it loops, which also keeps Time from dividing by
        // zero. Other looping voices stay until stopped.
        bool over = v.length <= 0.0 || (!v.loop && position >= v.length);
        if (over) detail::StopVoice(v.channel, v.id);
        return over;
    });
}

bool AudioSource::IsPlaying() {
    Prune();
    return std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.pausedAt; });
}

// Play removes the previous run, so at most one voice matches. The pointer holds only until
// voices_ changes.
AudioSource::Voice* AudioSource::ClipVoice() {
    Prune();
    auto it = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.isClip; });
    return it == voices_.end() ? nullptr : &*it;
}

double AudioSource::Time() {
    Voice* v = ClipVoice();
    if (!v) return 0.0;
    double position = v->pausedAt ? *v->pausedAt : Audio::Now() - v->start;
    // A 3 second loop that has run for 7.5 seconds is at 1.5.
    return v->loop ? std::fmod(position, v->length) : position;
}

float AudioSource::OutputVolume() {
    Voice* v = ClipVoice();
    return v ? detail::VoiceVolume(v->channel, v->id) : 0.0f;
}

void AudioSource::OnEnable() {
    detail::LiveList<AudioSource>::Add(*this);
    listed_ = true;
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    Unlist();
}

// Also from the destructor, for a source whose OnDisable failed before it got here; a source that
// never joined (a template's, which has no object) must not reach for a world.
void AudioSource::Unlist() {
    // The exchange makes a second call do nothing, as when the destructor follows OnDisable.
    if (std::exchange(listed_, false)) detail::LiveList<AudioSource>::Remove(*this);
}

namespace detail {

// Only sources enabled on an active object can have voices; they are those of the world that
// runs now, as a source joins the list only while its world runs it.
void RefreshSourceVolumes() {
    for (AudioSource* source : LiveList<AudioSource>::InCurrent())
        for (auto& v : source->voices_) SetVoiceVolume(v.channel, v.id, source->OutputFor(v));
}

}  // namespace detail
}  // namespace engine
