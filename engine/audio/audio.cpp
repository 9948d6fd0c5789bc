/*
 * Holds one process-wide output state behind the static Audio calls and the detail functions: the
 * mixer device, the owner of each channel, the held pause reasons and the playback clock. A source
 * takes a voice id, starts a chunk or the music stream with it, and passes channel and id back on
 * later calls; a pair that no longer matches the owner table does nothing. Sound can be held by
 * reason for everything or by a source for one voice, and a channel resumes only when neither
 * holds it. The clock runs without a device, but channels exist only between Open and Close.
 */
#include "engine/audio/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/audio/audio_internal.h"
#include "engine/log/log.h"
#include "engine/time/time.h"

namespace engine {
namespace {

// More sounds than this at once are dropped with a warning rather than growing without bound.
constexpr int kMaxChannels = 512;

struct OutputState {
    bool open = false;
    bool dummy = false;
    // Per mixer channel: the voice that last started on it, and whether its source paused it
    // (all-sound pauses must not resume those).
    std::vector<uint64_t> owners;
    // Sized together with owners and the mixer's channels, so one index is valid in all three.
    std::vector<bool> heldBySource;
    // The same for the music stream.
    uint64_t streamOwner = 0;
    bool streamHeldBySource = false;
    bool warnedFull = false;

    std::vector<std::string> reasons;
    // The playback clock: unscaled frame time, kept monotonic across Time::Reset, minus the
    // time spent paused.
    double lastRead = 0.0;
    // Sum of the backward jumps of the frame time, added back so that the clock does not fall.
    double offset = 0.0;
    double pausedTotal = 0.0;
    // This and nowAtPause are set when the first reason is taken and mean something only while a
    // reason is held.
    double rawAtPause = 0.0;
    double nowAtPause = 0.0;

    int listeners = 0;
    // Starts at 1 because owner 0 marks a channel or stream that belongs to no voice.
    uint64_t nextVoice = 1;
};

OutputState& State() {
    static OutputState state;
    return state;
}

double RawClock() {
    OutputState& s = State();
    double t = Time::UnscaledTime();
    // If the last reading was 12 and time restarts at 0.5, offset grows by 11.5 and the result is
    // 12 again.
    if (t < s.lastRead) s.offset += s.lastRead - t;
    s.lastRead = t;
    return t + s.offset;
}

int SDLCALL WatchEvents(void*, SDL_Event* event) {
    switch (event->type) {
        case SDL_WINDOWEVENT:
            if (event->window.event == SDL_WINDOWEVENT_FOCUS_LOST) Audio::PauseAll("focus");
            else if (event->window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Audio::ResumeAll("focus");
            break;
        // A watch is called as the system sends these; read from the queue later, they could come
        // after the application is already suspended.
        case SDL_APP_WILLENTERBACKGROUND: Audio::PauseAll("background"); break;
        case SDL_APP_DIDENTERFOREGROUND: Audio::ResumeAll("background"); break;
        default: break;
    }
    return 1;
}

bool EnvAsksForDummy() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return driver && std::string(driver) == "dummy";
}

// Opens the mixer on the sound device or the dummy driver; on failure returns the reason.
// Sample frames per device buffer: about 23 ms at 22050 Hz, so a capture is heard at once, and
// closing the device (which waits for the buffer being played) stays quick.
constexpr int kBufferFrames = 512;

bool OpenDevice(bool dummy, const AudioSettings& settings, std::string& reason) {
    // The override priority beats the environment variable. The hint is reset after the start so
    // that a later Open can choose the sound device again.
    if (dummy) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    int initialised = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (dummy) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (initialised != 0) {
        reason = SDL_GetError();
        return false;
    }
    const char* current = SDL_GetCurrentAudioDriver();
    // SDL counts starts of the audio subsystem, so if it was already running on another driver the
    // hint had no effect. SDL_AudioInit then switches the driver.
    if (dummy && (!current || std::string(current) != "dummy") && SDL_AudioInit("dummy") != 0) {
        reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The device may settle on another rate or channel count, so ChunkLength asks the mixer for
    // the real ones.
    if (Mix_OpenAudioDevice(std::max(8000, settings.frequency), AUDIO_S16SYS, 2, kBufferFrames, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// A voice that got no channel carries -1 and fails the range test before the table is indexed.
bool Owns(int channel, uint64_t voice) {
    OutputState& s = State();
    if (channel == detail::kStream) return s.open && s.streamOwner == voice;
    return s.open && channel >= 0 && size_t(channel) < s.owners.size() && s.owners[size_t(channel)] == voice;
}

int MixerVolume(float volume) {
    // std::clamp lets NaN through and lround has no defined result for it, so a non-finite volume
    // becomes silence.
    if (!std::isfinite(volume)) return 0;
    return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

int FreeChannel() {
    OutputState& s = State();
    // A paused channel counts as playing for SDL_mixer, so held sounds keep theirs. When none is
    // free the number doubles, 32 to 64 and on up to 512, and after that the result is -1.
    int channel = Mix_GroupAvailable(-1);
    while (channel < 0 && s.owners.size() < size_t(kMaxChannels)) {
        int grown = std::min(kMaxChannels, std::max(8, int(s.owners.size()) * 2));
        Mix_AllocateChannels(grown);
        s.owners.resize(size_t(grown), 0);
        s.heldBySource.resize(size_t(grown), false);
        channel = Mix_GroupAvailable(-1);
    }
    return channel;
}

}  // namespace

bool Audio::Open(const AudioSettings& settings) {
    OutputState& s = State();
    if (s.open) return true;
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("audio: cannot start SDL's event system: ") + SDL_GetError());
        return false;
    }
    bool dummy = settings.dummy || EnvAsksForDummy();
    std::string reason;
    if (!OpenDevice(dummy, settings, reason)) {
        if (dummy) {
            Log::Error("audio: cannot open the dummy sound output: " + reason);
            SDL_QuitSubSystem(SDL_INIT_EVENTS);
            return false;
        }
        Log::Warning("audio: cannot open the sound device (" + reason + "); sound goes to the dummy output");
        dummy = true;
        if (!OpenDevice(true, settings, reason)) {
            Log::Error("audio: cannot open the dummy sound output either: " + reason);
            SDL_QuitSubSystem(SDL_INIT_EVENTS);
            return false;
        }
    }
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        Log::Warning(std::string("audio: OGG sounds cannot be decoded: ") + Mix_GetError());
    s.open = true;
    s.dummy = dummy;
    s.warnedFull = false;
    int channels = std::clamp(settings.mixChannels, 1, kMaxChannels);
    Mix_AllocateChannels(channels);
    // Pause reasons and the clock are left alone here: a pause taken before opening still holds,
    // and StartVoice applies it to new sounds.
    s.owners.assign(size_t(channels), 0);
    s.heldBySource.assign(size_t(channels), false);
    // Added last and removed first in Close, so the watch acts only on a complete, open output.
    SDL_AddEventWatch(WatchEvents, nullptr);
    return true;
}

void Audio::Close() {
    OutputState& s = State();
    if (!s.open) return;
    SDL_DelEventWatch(WatchEvents, nullptr);
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    // Gives back the starts made by OpenDevice and Open; SDL counts them, so other users of these
    // subsystems keep theirs.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    // The id counter is not reset, so a voice from before the closing cannot match an owner after
    // the next Open.
    s.owners.clear();
    s.heldBySource.clear();
    s.streamOwner = 0;
    s.streamHeldBySource = false;
    s.open = false;
    s.dummy = false;
}

bool Audio::IsOpen() { return State().open; }
bool Audio::IsDummy() { return State().open && State().dummy; }

void Audio::PauseAll(std::string_view reason) {
    OutputState& s = State();
    if (std::find(s.reasons.begin(), s.reasons.end(), reason) != s.reasons.end()) return;
    // Only the first reason stops the clock and the mixer; later ones just join the list.
    if (s.reasons.empty()) {
        s.rawAtPause = RawClock();
        s.nowAtPause = s.rawAtPause - s.pausedTotal;
        if (s.open) {
            Mix_Pause(-1);
            Mix_PauseMusic();
        }
    }
    s.reasons.emplace_back(reason);
}

void Audio::ResumeAll(std::string_view reason) {
    OutputState& s = State();
    auto it = std::find(s.reasons.begin(), s.reasons.end(), reason);
    if (it == s.reasons.end()) return;
    s.reasons.erase(it);
    if (!s.reasons.empty()) return;
    // With pausedTotal 5 and a pause at raw 20, Now stood at 15. Resuming at raw 26 makes
    // pausedTotal 11, and 26 - 11 goes on from 15.
    s.pausedTotal += RawClock() - s.rawAtPause;
    if (!s.open) return;
    // Resumed one by one, because Mix_Resume(-1) would also release the channels their sources
    // paused.
    for (size_t channel = 0; channel < s.owners.size(); ++channel)
        if (!s.heldBySource[channel]) Mix_Resume(int(channel));
    if (!s.streamHeldBySource) Mix_ResumeMusic();
}

bool Audio::Paused() { return !State().reasons.empty(); }
std::vector<std::string> Audio::PauseReasons() { return State().reasons; }

bool Audio::Heard() { return State().listeners > 0; }

double Audio::Now() {
    OutputState& s = State();
    return s.reasons.empty() ? RawClock() - s.pausedTotal : s.nowAtPause;
}

namespace detail {

uint64_t NextVoiceId() { return State().nextVoice++; }

double ChunkLength(const Mix_Chunk& chunk) {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || frequency <= 0 || channels <= 0) return 0.0;
    // Bytes over frame size over rate: 176400 bytes of 16-bit stereo at 44100 Hz are 176400 / 4 /
    // 44100 = 1 second. The 0 returned without an open device makes AudioSource::Prune drop the
    // voice.
    return double(chunk.alen) / double(SDL_AUDIO_BITSIZE(format) / 8 * channels) / double(frequency);
}

int StartVoice(uint64_t voice, Mix_Chunk* chunk, bool loop, float volume) {
    OutputState& s = State();
    if (!s.open || !chunk) return -1;
    int channel = FreeChannel();
    if (channel < 0) {
        if (!s.warnedFull)
            Log::Warning("audio: " + std::to_string(kMaxChannels) + " sounds are playing; more are not heard");
        s.warnedFull = true;
        return -1;
    }
    // Set before the start, or the sound would begin at the volume of the channel's previous
    // voice.
    Mix_Volume(channel, MixerVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log::Warning(std::string("audio: the mixer refused a sound: ") + Mix_GetError());
        return -1;
    }
    // A sound started while a reason is held waits at its beginning; ResumeAll releases it, as its
    // source has not paused it.
    if (!s.reasons.empty()) Mix_Pause(channel);
    s.owners[size_t(channel)] = voice;
    s.heldBySource[size_t(channel)] = false;
    return channel;
}

int StartStream(uint64_t voice, Mix_Music* music, bool loop, float volume) {
    OutputState& s = State();
    // A stream whose sound has ended is free, whoever started it last.
    if (!s.open || !music || (s.streamOwner != 0 && Mix_PlayingMusic())) return -1;
    Mix_VolumeMusic(MixerVolume(volume));
    // Music counts plays, so once is 1; a channel counts repeats, so once is 0 in StartVoice.
    if (Mix_PlayMusic(music, loop ? -1 : 1) < 0) {
        Log::Warning(std::string("audio: the mixer cannot stream a sound, it is decoded instead: ") + Mix_GetError());
        return -1;
    }
    if (!s.reasons.empty()) Mix_PauseMusic();
    s.streamOwner = voice;
    s.streamHeldBySource = false;
    return kStream;
}

void StopVoice(int channel, uint64_t voice) {
    if (!Owns(channel, voice)) return;
    OutputState& s = State();
    if (channel == kStream) {
        Mix_HaltMusic();
        s.streamOwner = 0;
        return;
    }
    Mix_HaltChannel(channel);
    s.owners[size_t(channel)] = 0;
}

void PauseVoice(int channel, uint64_t voice, bool pause) {
    if (!Owns(channel, voice)) return;
    OutputState& s = State();
    if (channel == kStream) {
        s.streamHeldBySource = pause;
        if (pause) Mix_PauseMusic();
        else if (s.reasons.empty()) Mix_ResumeMusic();
        return;
    }
    // Recorded even while all sound is paused, so that the last ResumeAll knows whether to release
    // this channel.
    s.heldBySource[size_t(channel)] = pause;
    if (pause) Mix_Pause(channel);
    else if (s.reasons.empty()) Mix_Resume(channel);
}

void SetVoiceVolume(int channel, uint64_t voice, float volume) {
    if (!Owns(channel, voice)) return;
    if (channel == kStream) Mix_VolumeMusic(MixerVolume(volume));
    else Mix_Volume(channel, MixerVolume(volume));
}

float VoiceVolume(int channel, uint64_t voice) {
    if (!Owns(channel, voice)) return 0.0f;
    int volume = channel == kStream ? Mix_VolumeMusic(-1) : Mix_Volume(channel, -1);
    // The mixer keeps whole steps of 128, so a volume of 0.3 is stored as 38 and read back as
    // about 0.297.
    return float(volume) / float(MIX_MAX_VOLUME);
}

float ListenerGain() { return State().listeners > 0 ? 1.0f : 0.0f; }

void ListenerEnabled(bool enabled) {
    OutputState& s = State();
    float before = ListenerGain();
    s.listeners = std::max(0, s.listeners + (enabled ? 1 : -1));
    // Volumes are sent again only when the count leaves or reaches 0; a second listener changes
    // nothing.
    if (ListenerGain() != before) RefreshSourceVolumes();
}

}  // namespace detail
}  // namespace engine
