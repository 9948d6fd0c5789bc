/*
 * Turns picture bytes into pixels a renderer can draw, doing as little as possible until they are
 * needed. Loading checks the signature and header and applies the settings file; the first request
 * for pixels, or for a size still unknown, decodes. Decoding yields a separate result that touches
 * no sprite state, and Adopt moves it into the sprite on the main thread. QOI pictures can skip
 * the held surface and be written straight into a caller's memory, in one pass or in bands shared
 * with workers. A recorded decode error stops further decoding through Surface.
 */
#include "engine/assets/sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <future>
#include <utility>

#include "engine/assets/picture_header.h"
#include "engine/assets/qoi_decoder.h"
#include "engine/log/log.h"
#include "engine/platform/files.h"
#include "engine/tasks/worker.h"

namespace engine {
namespace {

// Reads "<file without extension>.sprite.json" when it exists.
void ReadSettings(Sprite& sprite, const std::string& picture, const std::string& extension) {
    // Only the extension is cut off: "UI/Gem.png" with ".png" gives "UI/Gem.sprite.json".
    std::string settings = picture.substr(0, picture.size() - extension.size()) + ".sprite.json";
    std::optional<std::string> text = Files::Read(settings);
    if (!text) return;
    Json j;
    try {
        j = Json::parse(*text, nullptr, true, true);
    } catch (const Json::parse_error& e) {
        throw AssetError("'" + settings + "': " + e.what());
    }
    auto fail = [&](const std::string& why) { throw AssetError("'" + settings + "': " + why); };
    if (!j.is_object()) fail("expected an object");
    PlainContext ctx;
    for (auto it = j.begin(); it != j.end(); ++it) {
        try {
            if (it.key() == "pixelsPerUnit") {
                FieldCodec<float>::Load(sprite.pixelsPerUnit, it.value(), ctx);
                // Written as a negated comparison so that NaN is refused along with zero and
                // negative values; SizeInUnits divides by this.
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

// The decoded pixels in ARGB8888, the layout renderers draw from. The decoders give R, G, B, A
// bytes for every picture the game ships: those are swapped into B, G, R, A in place and seen
// through an ARGB8888 surface over the same memory (`backing` then owns it), so a large picture
// never needs two copies of its pixels while it becomes a texture. Other layouts are converted.
SDL_Surface* InRendererLayout(SDL_Surface* decoded, SDL_Surface*& backing) {
    // Takes over the decoded surface: it is returned as it is, kept in backing under a view, or
    // freed after conversion. The caller must not free it again.
    Uint32 format = decoded->format->format;
    if (format == SDL_PIXELFORMAT_ARGB8888) return decoded;
    // The two format names are equal only on little-endian machines, where swapping the first and
    // third byte of each pixel is enough. Elsewhere the conversion below does the work.
    if (format == SDL_PIXELFORMAT_RGBA32 && SDL_PIXELFORMAT_BGRA32 == SDL_PIXELFORMAT_ARGB8888 &&
        !SDL_MUSTLOCK(decoded)) {
        SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(decoded->pixels, decoded->w, decoded->h, 32,
                                                               decoded->pitch, SDL_PIXELFORMAT_ARGB8888);
        // The swap waits until the view exists, so that if creating it fails the bytes are still
        // in their declared format for the conversion.
        if (view) {
            for (int y = 0; y < decoded->h; ++y) {
                // Rows are stepped by pitch, not width times four, since a row may end in padding.
                auto* p = static_cast<Uint8*>(decoded->pixels) + y * decoded->pitch;
                for (int x = 0; x < decoded->w; ++x, p += 4) std::swap(p[0], p[2]);
            }
            backing = decoded;
            return view;
        }
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    return converted;
}

}  // namespace

const AssetKind& Sprite::Kind() {
    // The decoder is set up here, on the main thread, before any worker reads a picture.
    static const int decoders = IMG_Init(IMG_INIT_PNG);
    (void)decoders;
    static const AssetKind kind{
        "sprite", {".qoi", ".png", ".svg"}, true, [](AssetSource& source) -> std::shared_ptr<Asset> {
            // With no dot in the name rfind gives npos, which min turns into the size, so the
            // extension is empty instead of substr throwing.
            std::string ext = source.file.substr(std::min(source.file.size(), source.file.rfind('.')));
            const char* format = ext == ".qoi" ? "QOI" : ext == ".svg" ? "SVG" : "PNG";
            auto sprite = FromBytes(std::move(source.bytes), format, source.file);
            ReadSettings(*sprite, source.file, ext);
            return sprite;
        }};
    return kind;
}

std::shared_ptr<Sprite> Sprite::FromBytes(std::string bytes, const char* format, const std::string& nameForErrors) {
    // The stream reads the string's memory without copying it, so it is closed before the bytes
    // are moved into the sprite.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    std::string f = format;
    bool looksRight = rw && (f == "QOI" ? IMG_isQOI(rw) : f == "SVG" ? IMG_isSVG(rw) : f == "PNG" && IMG_isPNG(rw));
    if (rw) SDL_RWclose(rw);
    if (!looksRight) throw AssetError("'" + nameForErrors + "' is not a readable " + f + " picture");
    PictureHeader header = ReadPictureHeader(bytes, f);
    if (!header.refusal.empty()) throw AssetError("'" + nameForErrors + "' " + header.refusal);
    auto sprite = std::shared_ptr<Sprite>(new Sprite(std::move(bytes), format, nameForErrors));
    // An SVG's declared size may have a fraction; it is measured once rasterised.
    if (f != "SVG" && header.width && header.height) {
        // With the size known from the header, Width and Height answer without decoding.
        sprite->measured_ = true;
        sprite->width_ = int(*header.width);
        sprite->height_ = int(*header.height);
    }
    return sprite;
}

Sprite::Decoded::Decoded(Decoded&& other) noexcept
    : surface(std::exchange(other.surface, nullptr)),
      backing(std::exchange(other.backing, nullptr)),
      error(std::move(other.error)),
      sharedAlpha(other.sharedAlpha) {}

Sprite::Decoded& Sprite::Decoded::operator=(Decoded&& other) noexcept {
    // Swapping leaves the old surfaces in the other object, whose destructor frees them.
    std::swap(surface, other.surface);
    std::swap(backing, other.backing);
    error = std::move(other.error);
    sharedAlpha = other.sharedAlpha;
    return *this;
}

Sprite::Decoded::~Decoded() {
    // The view goes first because its pixels belong to backing; freeing a view leaves that memory
    // alone.
    if (surface) SDL_FreeSurface(surface);
    if (backing) SDL_FreeSurface(backing);
}

Sprite::Decoded Sprite::DecodeFrom(const Bytes& bytes, bool findSharedAlpha) const {
    Decoded out;
    if (format_ == "QOI") {
        QoiDecoder qoi(*bytes);
        out.surface = qoi.Error().empty()
                          ? SDL_CreateRGBSurfaceWithFormat(0, qoi.Width(), qoi.Height(), 32, SDL_PIXELFORMAT_ARGB8888)
                          : nullptr;
        if (out.surface) {
            qoi.DecodeRows(out.surface->pixels, out.surface->pitch, qoi.Height());
            out.sharedAlpha = qoi.SharedAlpha();  // found on the way, at no cost
        } else {
            out.error = "'" + name_ +
                        "' is not a readable QOI picture: " + (qoi.Error().empty() ? SDL_GetError() : qoi.Error());
        }
        return out;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), int(bytes->size()));
    // The 1 makes SDL_image close the stream, whether or not loading succeeds.
    SDL_Surface* decoded = rw ? IMG_LoadTyped_RW(rw, 1, format_.c_str()) : nullptr;
    if (decoded) out.surface = InRendererLayout(decoded, out.backing);
    if (out.surface && findSharedAlpha) out.sharedAlpha = SharedAlphaOf(out.surface);
    if (!out.surface)
        out.error =
            "'" + name_ + "' is not a readable " + format_ + " picture: " + (decoded ? SDL_GetError() : IMG_GetError());
    return out;
}

QoiDecoder Sprite::WriteDecoder(int width, int height, Written& refusal) const {
    QoiDecoder qoi(*bytes_);
    // The size must match exactly, as the caller's memory was laid out for it. A decoder is
    // returned even on refusal, so callers test the refusal's error before using it.
    if (!qoi.Error().empty()) refusal = {-1, "'" + name_ + "' is not a readable QOI picture: " + qoi.Error()};
    else if (qoi.Width() != width || qoi.Height() != height)
        refusal = {-1, "'" + name_ + "' is " + std::to_string(qoi.Width()) + "x" + std::to_string(qoi.Height()) +
                           ", not the " + std::to_string(width) + "x" + std::to_string(height) + " to write"};
    return qoi;
}

PixelSource::Written Sprite::WritePixels(void* pixels, int pitch, int width, int height) const {
    Written out;
    QoiDecoder qoi = WriteDecoder(width, height, out);
    if (!out.error.empty()) return out;
    qoi.DecodeRows(pixels, pitch, qoi.Height());
    return {qoi.SharedAlpha(), ""};
}

PixelSource::Written Sprite::WritePixelsNow(void* pixels, int pitch, int width, int height) const {
    // Without bands, because none were adopted or the picture has too few rows, one pass does the
    // whole write.
    if (!bands_ || bands_->empty()) return WritePixels(pixels, pitch, width, height);
    Written out;
    QoiDecoder first = WriteDecoder(width, height, out);
    if (!out.error.empty()) return out;
    // Each band after the first decodes on a worker, from its place, into its own rows; the
    // bands and the bytes stay put until every worker is waited for below.
    const std::vector<QoiDecoder::Place>& bands = *bands_;
    auto rowsOf = [&](size_t band) {
        // A band ends where the next begins, and the last at the bottom. In a picture 100 rows
        // high with bands starting at rows 30 and 70, the main thread writes 30 rows and the
        // workers 40 and 30.
        return (band + 1 < bands.size() ? bands[band + 1].row : height) - bands[band].row;
    };
    std::vector<std::future<int>> others;
    for (size_t band = 0; band < bands.size(); ++band)
        others.push_back(RunOnWorker([&, band] {
            // Each worker has its own decoder over the shared, unchanging bytes, and the row
            // ranges do not overlap, so no locking is needed.
            QoiDecoder qoi(*bytes_);
            qoi.ResumeAt(bands[band]);
            qoi.DecodeRows(static_cast<uint8_t*>(pixels) + size_t(bands[band].row) * size_t(pitch), pitch,
                           rowsOf(band));
            return qoi.SharedAlpha();
        }));
    first.DecodeRows(pixels, pitch, bands.front().row);
    int alpha = first.SharedAlpha();
    // One differing band makes the result -1, and it stays so: 255, 255, 128 gives -1. The loop
    // must not stop early, since get() is also what waits for workers still writing into the
    // caller's memory.
    for (auto& other : others)
        if (int a = other.get(); a != alpha) alpha = -1;
    return {alpha, ""};
}

Sprite::Bands Sprite::FindBands(const Bytes& bytes) const {
    if (format_ != "QOI") return nullptr;
    QoiDecoder qoi(*bytes);
    if (!qoi.Error().empty() || qoi.Height() < kWriteBands) return nullptr;
    auto bands = std::make_shared<std::vector<QoiDecoder::Place>>();
    // Bands of about as many bytes each, not rows: a row costs what its chunks take to read, and
    // a plain part of the picture (long runs) takes few. Each band keeps a row at least.
    for (int band = 1; band < kWriteBands; ++band) {
        // With three bands and 900 bytes the targets are bytes 300 and 600. The loop stops early
        // when only enough rows remain for one per later band, so a picture of 3 rows is split at
        // rows 1 and 2.
        const size_t from = bytes->size() * size_t(band) / kWriteBands;
        qoi.SkipRows(1);
        while (qoi.RowsLeft() > kWriteBands - band && qoi.Here().at < from) qoi.SkipRows(1);
        bands->push_back(qoi.Here());
    }
    return bands;
}

// Calls must come in pairs, as WantsPixelsAhead holds only while the count is zero.
void Sprite::TextureHeld(bool held) const { textures_ += held ? 1 : -1; }

void Sprite::Wrote(const Written& written) const {
    if (!written.error.empty()) Failed(written.error);
    else if (!KnowsSharedAlpha()) sharedAlpha_ = written.sharedAlpha;
}

void Sprite::Failed(const std::string& error) const {
    decodeError_ = error;
    Log::Error(decodeError_);
    // Marking the size as known keeps Width and Height from trying to decode again.
    measured_ = true;
    width_ = height_ = 0;
}

void Sprite::Adopt(Decoded decoded) const {
    // Pixels that arrive late, after the sprite has decoded or failed, are freed by the
    // parameter's destructor.
    if (surface_ || !decodeError_.empty()) return;
    // Emptying the source hands over ownership; otherwise the parameter's destructor would free
    // surfaces the sprite now uses.
    surface_ = std::exchange(decoded.surface, nullptr);
    backing_ = std::exchange(decoded.backing, nullptr);
    if (!KnowsSharedAlpha()) sharedAlpha_ = decoded.sharedAlpha;
    if (!surface_) return Failed(decoded.error);
    measured_ = true;
    width_ = surface_->w;
    height_ = surface_->h;
}

int Sprite::SharedAlpha(SDL_Surface* pixels) const {
    if (!KnowsSharedAlpha()) sharedAlpha_ = SharedAlphaOf(pixels);
    return sharedAlpha_;
}

SDL_Surface* Sprite::Surface() const {
    // Also decodes again after PixelsCopied has let the pixels go, so a pointer returned earlier
    // must not be kept across that call.
    if (!surface_ && decodeError_.empty()) Adopt(Decode());
    return surface_;
}

void Sprite::PixelsCopied() const {
    if (surface_) SDL_FreeSurface(surface_);
    if (backing_) SDL_FreeSurface(backing_);
    // Clearing both pointers makes a repeated call harmless, including the one from the
    // destructor.
    surface_ = backing_ = nullptr;
}

Sprite::~Sprite() { PixelsCopied(); }

int Sprite::Width() const {
    // Reached mainly by SVG pictures, whose first size request therefore costs a full decode.
    if (!measured_) Surface();
    return width_;
}

int Sprite::Height() const {
    if (!measured_) Surface();
    return height_;
}

}  // namespace engine
