#include "engine/assets/audio_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/log/log.h"

namespace engine {

const AssetKind& AudioClip::Kind() {
    static const AssetKind kind{
        "audio clip", {".wav", ".ogg"}, true, [](AssetSource& source) -> std::shared_ptr<Asset> {
            if (source.bytes.empty()) throw AssetError("'" + source.file + "' is empty");
            return std::shared_ptr<AudioClip>(new AudioClip(std::move(source.bytes)));
        }};
    return kind;
}

AudioClip::~AudioClip() { FreeChunk(); }

std::string AudioClip::FormatProblem() const {
    std::string_view b = bytes_;
    bool wav = b.size() >= 12 && b.substr(0, 4) == "RIFF" && b.substr(8, 4) == "WAVE";
    bool ogg = b.substr(0, 4) == "OggS";
    return wav || ogg ? "" : "is not a WAV or OGG sound: it begins with neither RIFF....WAVE nor OggS";
}

void AudioClip::FreeChunk() {
    if (chunk_) Mix_FreeChunk(chunk_);
    chunk_ = nullptr;
}

Mix_Chunk* AudioClip::Chunk() {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&frequency, &format, &channels)) return nullptr;
    if (chunk_ && (frequency != frequency_ || format != format_ || channels != channels_)) FreeChunk();
    if (chunk_ || broken_) return chunk_;
    std::string problem = FormatProblem();
    if (problem.empty()) {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), int(bytes_.size()));
        chunk_ = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk_) problem = Mix_GetError();
    }
    if (!chunk_) {
        broken_ = true;
        Log::Error("audio clip '" + Path() + "' cannot be decoded: " + problem);
        return nullptr;
    }
    frequency_ = frequency;
    format_ = format;
    channels_ = channels;
    return chunk_;
}

}  // namespace engine
