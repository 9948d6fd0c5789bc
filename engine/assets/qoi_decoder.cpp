/*
 * Turns QOI chunks into ARGB8888 rows. The constructor checks the header and sets the read
 * position; DecodeRows and SkipRows then share one loop, Rows, which loads the decoding state into
 * locals, advances it chunk by chunk and stores it back, so calls can follow one another at any
 * row. Here and ResumeAt copy that same state between decoders of the same bytes.
 */
#include "engine/assets/qoi_decoder.h"

#include <algorithm>

namespace engine {
namespace {

constexpr size_t kHeaderBytes = 14;
constexpr size_t kEndMarkerBytes = 8;
constexpr uint8_t kOpRgb = 0xfe, kOpRgba = 0xff;
constexpr uint8_t kOpIndex = 0x00, kOpDiff = 0x40, kOpLuma = 0x80, kTwoBits = 0xc0;  // and 0xc0, a run
// The decoder SDL_image uses refuses pictures of this many pixels or more.
constexpr long long kMostPixels = 400000000;

uint32_t BigEndian32(std::string_view bytes, size_t at) {
    auto byte = [&](size_t i) { return uint32_t(uint8_t(bytes[at + i])); };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

}  // namespace

QoiDecoder::QoiDecoder(std::string_view bytes) : bytes_(bytes) {
    if (bytes.size() < kHeaderBytes + kEndMarkerBytes || bytes.substr(0, 4) != "qoif") {
        error_ = "no QOI header";
        return;
    }
    uint32_t w = BigEndian32(bytes, 4), h = BigEndian32(bytes, 8);
    uint8_t channels = uint8_t(bytes[12]), colorspace = uint8_t(bytes[13]);
    // Dividing instead of multiplying cannot overflow: for w = 20000 the quotient is 20000, so h =
    // 19999 passes and 20000 is refused. A w above kMostPixels gives 0, which refuses every h, so
    // both sides fit an int below.
    if (w == 0 || h == 0 || channels < 3 || channels > 4 || colorspace > 1 || h >= kMostPixels / w) {
        error_ = "a QOI header of " + std::to_string(w) + " x " + std::to_string(h) + " pixels, " +
                 std::to_string(channels) + " channels, colour space " + std::to_string(colorspace) +
                 " is not readable";
        return;
    }
    width_ = int(w);
    height_ = int(h);
    at_ = kHeaderBytes;
    chunksEnd_ = bytes.size() - kEndMarkerBytes;
}

int QoiDecoder::DecodeRows(void* pixels, int pitch, int rows) { return Rows<true>(pixels, pitch, rows); }

int QoiDecoder::SkipRows(int rows) { return Rows<false>(nullptr, 0, rows); }

void QoiDecoder::ResumeAt(const Place& place) {
    if (!error_.empty()) return;
    row_ = place.row;
    at_ = place.at;
    run_ = place.run;
    pixel_ = place.pixel;
    seen_ = place.seen;
    // Each band counts only its own pixels, so whoever joins bands must combine their alphas.
    sharedAlpha_ = -2;
}

template <bool kWrite>
int QoiDecoder::Rows(void* pixels, int pitch, int rows) {
    if (!error_.empty() || rows <= 0) return 0;
    if (rows > RowsLeft()) rows = RowsLeft();
    const auto* in = reinterpret_cast<const uint8_t*>(bytes_.data());
    // The state is kept in locals while the rows are read: the pixels written could alias the
    // members, and the compiler would load them again for every pixel.
    size_t at = at_;
    const size_t end = chunksEnd_;
    int run = run_, shared = sharedAlpha_;
    Rgba p = pixel_;
    std::array<Rgba, 64> seen = seen_;
    auto packed = [](const Rgba& c) {
        return uint32_t(c.a) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
    };
    // Goes from -2 to the first alpha, then to -1 at the first different one; -1 equals no
    // uint8_t, so it stays.
    auto count = [&shared](uint8_t alpha) {
        if (shared != alpha) shared = shared == -2 ? alpha : -1;
    };
    for (int y = 0; y < rows; ++y) {
        uint32_t* out = nullptr;
        if constexpr (kWrite)
            out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + size_t(y) * size_t(pitch));
        for (int x = 0; x < width_;) {
            if (run > 0) {
                // A run repeats the last pixel: as much of it as this row holds at once.
                const int n = std::min(run, width_ - x);
                run -= n;
                if constexpr (kWrite) {
                    std::fill(out + x, out + x + n, packed(p));
                    count(p.a);
                }
                x += n;
                continue;
            }
            if (at < end) {
                // The end marker follows the chunks, so a chunk's bytes never read past the data.
                const uint8_t op = in[at++];
                // The two full-byte codes also have both top bits set, so they must be tested
                // before the run case.
                if (op == kOpRgb) {
                    p.r = in[at], p.g = in[at + 1], p.b = in[at + 2];
                    at += 3;
                } else if (op == kOpRgba) {
                    p.r = in[at], p.g = in[at + 1], p.b = in[at + 2], p.a = in[at + 3];
                    at += 4;
                } else if ((op & kTwoBits) == kOpIndex) {
                    // The top bits are zero here, so op itself is the index, 0 to 63.
                    p = seen[op];
                } else if ((op & kTwoBits) == kOpDiff) {
                    // Each two-bit field holds a change of -2 to 1, wrapping at 256: 0x79 has
                    // fields 3, 2, 1 and changes r by 1, g by 0, b by -1.
                    p.r = uint8_t(p.r + ((op >> 4) & 3) - 2);
                    p.g = uint8_t(p.g + ((op >> 2) & 3) - 2);
                    p.b = uint8_t(p.b + (op & 3) - 2);
                } else if ((op & kTwoBits) == kOpLuma) {
                    const uint8_t second = in[at++];
                    const int green = (op & 0x3f) - 32;
                    // Red and blue move relative to green: bytes 0xa5 0x96 give green 5, so r
                    // changes by 5 - 8 + 9 = 6 and b by 5 - 8 + 6 = 3.
                    p.r = uint8_t(p.r + green - 8 + ((second >> 4) & 0x0f));
                    p.g = uint8_t(p.g + green);
                    p.b = uint8_t(p.b + green - 8 + (second & 0x0f));
                } else {
                    // Counts the repeats after the pixel written below: 0xc4 makes five pixels in
                    // all.
                    run = op & 0x3f;
                }
                seen[(p.r * 3 + p.g * 5 + p.b * 7 + p.a * 11) % 64] = p;
            }
            if constexpr (kWrite) {
                out[x] = packed(p);
                count(p.a);
            }
            ++x;
        }
    }
    at_ = at;
    run_ = run;
    sharedAlpha_ = shared;
    pixel_ = p;
    seen_ = seen;
    row_ += rows;
    return rows;
}

}  // namespace engine
