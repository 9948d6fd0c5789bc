#include "engine/assets/sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/assets/file_text.h"
#include "engine/log/log.h"

namespace engine {
namespace {

// Reads "<file without extension>.sprite.json" when it exists.
void ReadSettings(Sprite& sprite, const std::filesystem::path& picture) {
    std::filesystem::path settings = picture;
    settings.replace_extension(".sprite.json");
    std::optional<std::string> text = ReadFileBytes(settings);
    if (!text) return;
    Json j;
    try {
        j = Json::parse(*text, nullptr, true, true);
    } catch (const Json::parse_error& e) {
        throw AssetError("'" + settings.string() + "': " + e.what());
    }
    auto fail = [&](const std::string& why) { throw AssetError("'" + settings.string() + "': " + why); };
    if (!j.is_object()) fail("expected an object");
    PlainContext ctx;
    for (auto it = j.begin(); it != j.end(); ++it) {
        try {
            if (it.key() == "pixelsPerUnit") {
                FieldCodec<float>::Load(sprite.pixelsPerUnit, it.value(), ctx);
                if (!(sprite.pixelsPerUnit > 0.0f)) throw ContentError("must be above 0");
            } else if (it.key() == "pivot") {
                FieldCodec<Vec2>::Load(sprite.pivot, it.value(), ctx);
            } else {
                throw ContentError("unknown setting (known: pixelsPerUnit, pivot)");
            }
        } catch (const ContentError& e) {
            fail("'" + it.key() + "': " + e.what());
        }
    }
}

}  // namespace

const AssetKind& Sprite::Kind() {
    // The decoder is set up here, on the main thread, before any worker reads a picture.
    static const int decoders = IMG_Init(IMG_INIT_PNG);
    (void)decoders;
    static const AssetKind kind{"sprite", {".qoi", ".png", ".svg"}, true, [](AssetSource& source) -> std::shared_ptr<Asset> {
        std::string ext = source.file.extension().string();
        const char* format = ext == ".qoi" ? "QOI" : ext == ".svg" ? "SVG" : "PNG";
        auto sprite = FromBytes(std::move(source.bytes), format, source.file.string());
        ReadSettings(*sprite, source.file);
        return sprite;
    }};
    return kind;
}

std::shared_ptr<Sprite> Sprite::FromBytes(std::string bytes, const char* format, const std::string& nameForErrors) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    std::string f = format;
    bool looksRight = rw && (f == "QOI" ? IMG_isQOI(rw) : f == "SVG" ? IMG_isSVG(rw) : f == "PNG" && IMG_isPNG(rw));
    if (rw) SDL_RWclose(rw);
    if (!looksRight) throw AssetError("'" + nameForErrors + "' is not a readable " + f + " picture");
    return std::shared_ptr<Sprite>(new Sprite(std::move(bytes), format, nameForErrors));
}

SDL_Surface* Sprite::Surface() const {
    if (surface_ || !decodeError_.empty()) return surface_;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), int(bytes_.size()));
    SDL_Surface* decoded = rw ? IMG_LoadTyped_RW(rw, 1, format_.c_str()) : nullptr;
    if (decoded) {
        surface_ = decoded->format->format == SDL_PIXELFORMAT_ARGB8888 ? decoded
                                                                        : SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
        if (surface_ != decoded) SDL_FreeSurface(decoded);
    }
    if (!surface_) {
        decodeError_ = "'" + name_ + "' is not a readable " + format_ + " picture: " + (decoded ? SDL_GetError() : IMG_GetError());
        Log::Error(decodeError_);
    }
    measured_ = true;
    width_ = surface_ ? surface_->w : 0;
    height_ = surface_ ? surface_->h : 0;
    return surface_;
}

void Sprite::PixelsCopied() const {
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
}

Sprite::~Sprite() {
    if (surface_) SDL_FreeSurface(surface_);
}

int Sprite::Width() const {
    if (!measured_) Surface();
    return width_;
}

int Sprite::Height() const {
    if (!measured_) Surface();
    return height_;
}

}  // namespace engine
