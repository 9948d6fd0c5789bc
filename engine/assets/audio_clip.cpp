#include "engine/assets/audio_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/log/log.h"

namespace engine {

const AssetKind& AudioClip::Kind() {
    static const AssetKind kind{
        "audio clip", {".wav", ".ogg"}, true, [](AssetSource& source) -> std::shared_ptr<Asset> {
            if (source.bytes.empty()) throw AssetError("'" + source.file.string() + "' is empty");
            return std::shared_ptr<AudioClip>(new AudioClip(std::move(source.bytes)));
        }};
    return kind;
}

AudioClip::~AudioClip() { FreeChunk(); }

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
    SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), int(bytes_.size()));
    chunk_ = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk_) {
        broken_ = true;
        Log::Error("audio clip '" + Path() + "' cannot be decoded: " + Mix_GetError());
        return nullptr;
    }
    frequency_ = frequency;
    format_ = format;
    channels_ = channels;
    return chunk_;
}

}  // namespace engine
