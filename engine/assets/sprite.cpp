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
    // The decoder is set up here, on the main thread, before any worker decodes a picture.
    static const int decoders = IMG_Init(IMG_INIT_PNG);
    (void)decoders;
    static const AssetKind kind{"sprite", {".png", ".svg"}, true, [](AssetSource& source) -> std::shared_ptr<Asset> {
        auto sprite = source.file.extension() == ".svg" ? DeferredSvg(source.bytes, source.file.string())
                                                        : FromBytes(source.bytes, "PNG", source.file.string());
        ReadSettings(*sprite, source.file);
        return sprite;
    }};
    return kind;
}

std::shared_ptr<Sprite> Sprite::FromBytes(const std::string& bytes, const char* format, const std::string& nameForErrors) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* loaded = rw ? IMG_LoadTyped_RW(rw, 1, format) : nullptr;
    if (!loaded) throw AssetError("'" + nameForErrors + "' is not a readable " + format + " picture: " + IMG_GetError());
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) throw AssetError("'" + nameForErrors + "': cannot convert the picture: " + SDL_GetError());
    return std::shared_ptr<Sprite>(new Sprite(argb));
}

std::shared_ptr<Sprite> Sprite::DeferredSvg(std::string bytes, const std::string& nameForErrors) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    bool svg = rw && IMG_isSVG(rw);
    if (rw) SDL_RWclose(rw);
    if (!svg) throw AssetError("'" + nameForErrors + "' is not a readable SVG picture");
    auto sprite = std::shared_ptr<Sprite>(new Sprite(nullptr));
    sprite->pendingSvg_ = std::move(bytes);
    sprite->name_ = nameForErrors;
    return sprite;
}

SDL_Surface* Sprite::Surface() const {
    if (!surface_ && !pendingSvg_.empty()) {
        std::string bytes = std::move(pendingSvg_);
        pendingSvg_.clear();
        try {
            auto decoded = FromBytes(bytes, "SVG", name_);
            std::swap(surface_, decoded->surface_);
        } catch (const AssetError& e) {
            Log::Error(e.what());
        }
    }
    return surface_;
}

Sprite::~Sprite() {
    if (surface_) SDL_FreeSurface(surface_);
}
int Sprite::Width() const { return Surface() ? surface_->w : 0; }
int Sprite::Height() const { return Surface() ? surface_->h : 0; }

}  // namespace engine
