// Internals of the sound output shared by the audio components: mixer channels handed to
// voices, and the listener count that gates what is heard.
//
// A voice is one playing sound of a source, known by a process-unique id. A mixer channel
// belongs to the voice that last started on it; stopping, pausing or changing the volume of a
// voice touches the channel only while the voice still owns it. The device may finish a sound
// earlier than the playback clock says (the dummy driver runs on the wall clock), and the
// channel is then reused by a newer voice, which the older one must not disturb.
#pragma once

#include <cstdint>

struct Mix_Chunk;

namespace engine::detail {

uint64_t NextVoiceId();
// Playing time of a decoded sound in seconds at the output's rate.
double ChunkLength(const Mix_Chunk& chunk);
// Starts `chunk` on a free channel at `volume` (0..1); the channel, or -1 when nothing can
// play (no output open, no chunk). Paused channels are never taken.
int StartVoice(uint64_t voice, Mix_Chunk* chunk, bool loop, float volume);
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
