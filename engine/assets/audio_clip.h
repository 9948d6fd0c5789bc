// AudioClip: a sound from the resource store (WAV or OGG). Loading keeps the file's bytes;
// Chunk() decodes them for the mixer on first use after the audio output is open, and again
// if the output was reopened with another format. Decoding needs no open device at load time,
// so headless runs and tools can load every clip.
//
// Only bytes that begin as a WAV ("RIFF", size, "WAVE") or an OGG ("OggS") file reach the mixer's
// decoder: given anything else it tries every format it knows (junk with a MIDI header even
// becomes a sound), and junk has been seen to leak inside it.
//
// Main thread only. The clip owns its Mix_Chunk; callers stop playing it before dropping the
// last holder of the clip.
#pragma once

#include <memory>
#include <string>

#include "engine/assets/asset.h"

struct Mix_Chunk;

namespace engine {

class AudioClip : public Asset {
public:
    static const AssetKind& Kind();

    ~AudioClip() override;

    // The decoded sound, or nullptr while no audio output is open or when the bytes are not a
    // sound the mixer reads (the reason is logged once).
    Mix_Chunk* Chunk();
    const std::string& Bytes() const { return bytes_; }
    // Why the bytes are no sound the clip decodes ("is not a WAV or OGG sound: ..."), or "".
    std::string FormatProblem() const;

private:
    explicit AudioClip(std::string bytes) : bytes_(std::move(bytes)) {}
    void FreeChunk();

    std::string bytes_;
    Mix_Chunk* chunk_ = nullptr;
    int frequency_ = 0, channels_ = 0;
    unsigned format_ = 0;
    bool broken_ = false;
};

}  // namespace engine
