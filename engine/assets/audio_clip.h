// AudioClip: a sound from the resource store (WAV or OGG). Loading keeps the file's bytes; the
// mixer gets them in one of two shapes, made on first use after the audio output is open, and
// made again if the output was reopened with another format:
//
// - Chunk(): the whole sound decoded at the output's format, for short sounds (effects);
// - Stream(): for a long sound (music), whose decoded form would take kStreamBytes or more, a
//   music stream of the mixer that decodes from the file's bytes as it plays. The mixer has one
//   such stream: the audio sources play a long sound as a chunk while another holds it.
//
// Decoding needs no open device at load time, so headless runs and tools can load every clip.
//
// Only bytes that begin as a WAV ("RIFF", size, "WAVE") or an OGG ("OggS") file reach the mixer's
// decoder: given anything else it tries every format it knows (junk with a MIDI header even
// becomes a sound), and junk has been seen to leak inside it.
//
// Main thread only. The clip owns its Mix_Chunk (and its samples) and Mix_Music; callers stop
// playing them before dropping the last holder of the clip.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/assets/asset.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class AudioClip : public Asset {
public:
    static const AssetKind& Kind();
    // About six seconds at 44100 Hz in stereo, twelve at the game's 22050: shorter sounds are
    // decoded whole.
    static constexpr size_t kStreamBytes = size_t(1) << 20;

    ~AudioClip() override;

    // The decoded sound, or nullptr while no audio output is open or when the bytes are not a
    // sound the mixer reads (the reason is logged once).
    Mix_Chunk* Chunk();
    // The sound as a music stream when it is long enough to be streamed; nullptr for shorter
    // sounds, while no audio output is open, or when the mixer cannot stream it (it is then
    // played as a chunk).
    Mix_Music* Stream();
    // The stream's playing time in seconds (0 while Stream() has none).
    double StreamLength() const { return streamLength_; }
    const std::string& Bytes() const { return bytes_; }
    // Why the bytes are no sound the clip decodes ("is not a WAV or OGG sound: ..."), or "".
    std::string FormatProblem() const;

private:
    explicit AudioClip(std::string bytes) : bytes_(std::move(bytes)) {}
    void FreeChunk();
    void FreeStream();
    // Whether the mixer's shapes were made for the output open now; frees those that were not.
    // False while no output is open.
    bool FitsOutput();

    std::string bytes_;
    Mix_Chunk* chunk_ = nullptr;
    unsigned char* samples_ = nullptr;  // chunk_'s samples, when it does not own them (SDL_malloc)
    Mix_Music* stream_ = nullptr;
    double streamLength_ = 0.0;
    bool streamTried_ = false;  // whether this output's stream was looked at
    int frequency_ = 0, channels_ = 0;
    unsigned format_ = 0;
    bool broken_ = false;
};

}  // namespace engine
