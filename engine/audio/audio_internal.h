// Internals of the sound output shared by the audio components: mixer channels handed to
// voices, and the listener count that gates what is heard.
//
// A voice is one playing sound of a source, known by a process-unique id. A mixer channel
// belongs to the voice that last started on it; stopping, pausing or changing the volume of a
// voice touches the channel only while the voice still owns it. The device may finish a sound
// earlier than the playback clock says (the dummy driver runs on the wall clock), and the
// channel is then reused by a newer voice, which the older one must not disturb. The mixer's
// one music stream (a long sound streamed from its file, audio_clip.h) is the channel kStream
// and is owned the same way.
#pragma once

#include <cstdint>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine::detail {

uint64_t NextVoiceId();
// Playing time of a decoded sound in seconds at the output's rate.
double ChunkLength(const Mix_Chunk& chunk);
// Starts `chunk` on a free channel at `volume` (0..1); the channel, or -1 when nothing can
// play (no output open, no chunk). Paused channels are never taken.
int StartVoice(uint64_t voice, Mix_Chunk* chunk, bool loop, float volume);
// The channel number of the music stream.
constexpr int kStream = -2;
// Starts `music` on the music stream at `volume` (0..1); kStream, or -1 when the stream plays
// another voice's sound or cannot play this one (the voice then plays the sound as a chunk).
int StartStream(uint64_t voice, Mix_Music* music, bool loop, float volume);
void StopVoice(int channel, uint64_t voice);
void PauseVoice(int channel, uint64_t voice, bool pause);
void SetVoiceVolume(int channel, uint64_t voice, float volume);
// The volume the mixer plays the voice at (0..1); 0 when the voice owns no channel.
float VoiceVolume(int channel, uint64_t voice);

// 1 while an enabled listener exists, else 0.
float ListenerGain();
void ListenerEnabled(bool enabled);

// Gives every live source's voices the volume they have now (after the listener gain changed).
void RefreshSourceVolumes();

}  // namespace engine::detail
