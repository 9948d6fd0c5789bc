/*
 * Turns a clip's raw bytes into mixer objects on demand. Chunk() and Stream() both call
 * FitsOutput() first, which drops what was made for another output format; then each builds its
 * shape and keeps the result for later calls. A failed chunk decode sets broken_, which nothing
 * resets, so both return null from then on.
 */
#include "engine/assets/audio_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/log/log.h"

namespace engine {

const AssetKind& AudioClip::Kind() {
    static const AssetKind kind{
        "audio clip", {".wav", ".ogg"}, true, [](AssetSource& source) -> std::shared_ptr<Asset> {
            // Only emptiness is refused at load; bytes of another format pass and are found by
            // FormatProblem().
            if (source.bytes.empty()) throw AssetError("'" + source.file + "' is empty");
            return std::shared_ptr<AudioClip>(new AudioClip(std::move(source.bytes)));
        }};
    return kind;
}

AudioClip::~AudioClip() {
    // The stream reads bytes_ in place, so it must be freed here, before the members are
    // destroyed.
    FreeStream();
    FreeChunk();
}

std::string AudioClip::FormatProblem() const {
    std::string_view b = bytes_;
    bool wav = b.size() >= 12 && b.substr(0, 4) == "RIFF" && b.substr(8, 4) == "WAVE";
    bool ogg = b.substr(0, 4) == "OggS";
    return wav || ogg ? "" : "is not a WAV or OGG sound: it begins with neither RIFF....WAVE nor OggS";
}

void AudioClip::FreeChunk() {
    // The chunk goes before the samples it may point into. When it owns its samples, samples_ is
    // null and SDL_free does nothing.
    if (chunk_) Mix_FreeChunk(chunk_);
    chunk_ = nullptr;
    SDL_free(samples_);
    samples_ = nullptr;
}

void AudioClip::FreeStream() {
    if (stream_) Mix_FreeMusic(stream_);
    stream_ = nullptr;
    streamLength_ = 0.0;
    streamTried_ = false;
}

bool AudioClip::FitsOutput() {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&frequency, &format, &channels)) return false;
    // The fields start at 0, so the first call with an open output also lands here and records the
    // format that Stream() calculates with.
    if (frequency != frequency_ || format != format_ || channels != channels_) {
        FreeChunk();
        FreeStream();
        frequency_ = frequency;
        format_ = format;
        channels_ = channels;
    }
    return true;
}

Mix_Chunk* AudioClip::Chunk() {
    if (!FitsOutput()) return nullptr;
    if (chunk_ || broken_) return chunk_;
    std::string problem = FormatProblem();
    if (problem.empty()) {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), int(bytes_.size()));
        Mix_Chunk* decoded = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!decoded) problem = Mix_GetError();
        // The mixer converts a sound in a buffer large enough for its widest step (floats, so
        // twice the samples it ends with) and keeps it: the samples are kept in a buffer of
        // their own size instead.
        else if ((samples_ = static_cast<Uint8*>(SDL_malloc(decoded->alen)))) {
            SDL_memcpy(samples_, decoded->abuf, decoded->alen);
            chunk_ = Mix_QuickLoad_RAW(samples_, decoded->alen);
            Mix_FreeChunk(decoded);
            if (!chunk_) problem = Mix_GetError();
        } else {
            // Without memory for the copy the mixer's own buffer is kept; samples_ stays null, so
            // Mix_FreeChunk alone frees it.
            chunk_ = decoded;
        }
    }
    if (!chunk_) {
        broken_ = true;
        Log::Error("audio clip '" + Path() + "' cannot be decoded: " + problem);
        return nullptr;
    }
    return chunk_;
}

Mix_Music* AudioClip::Stream() {
    if (!FitsOutput() || broken_) return nullptr;
    if (streamTried_ || !FormatProblem().empty()) return stream_;
    // Set before the attempt, so a sound found too short is not opened again: later calls return
    // the null stream_.
    streamTried_ = true;
    // Opening a stream reads the file's headers only; its length tells whether decoding it whole
    // would cost more than streaming it.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), int(bytes_.size()));
    Mix_Music* music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    double seconds = music ? Mix_MusicDuration(music) : -1.0;
    // At 44100 Hz, stereo, 16 bits, 10 seconds make 1,764,000 bytes and are streamed; 5 seconds
    // make 882,000, below kStreamBytes, and are left to Chunk().
    double decodedBytes = seconds * frequency_ * channels_ * (SDL_AUDIO_BITSIZE(format_) / 8);
    if (!music || seconds <= 0.0 || decodedBytes < double(kStreamBytes)) {
        if (music) Mix_FreeMusic(music);
        return nullptr;
    }
    stream_ = music;
    streamLength_ = seconds;
    return stream_;
}

}  // namespace engine
