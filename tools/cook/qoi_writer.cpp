/*
 * Turns an SDL surface into the bytes of a QOI file held in a string. The pixels are first
 * converted to one byte layout, then walked row by row, and each is written in the shortest form
 * that fits: a run, an index into recently seen pixels, a small difference or the full colour. A
 * decoder rebuilds the same previous pixel and table as it reads, so both must change here in step
 * with the format.
 */
#include "tools/cook/qoi_writer.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace cook {
namespace {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

constexpr uint8_t kOpIndex = 0x00, kOpDiff = 0x40, kOpLuma = 0x80, kOpRun = 0xc0, kOpRgb = 0xfe, kOpRgba = 0xff;
// A run is stored as length - 1 in six bits; 63 and 64 would give 0xfe and 0xff, which are kOpRgb
// and kOpRgba.
constexpr int kMaxRun = 62;

int Hash(const Rgba& p) { return (p.r * 3 + p.g * 5 + p.b * 7 + p.a * 11) % 64; }

void PutBigEndian(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char(uint8_t(v >> shift)));
}

// The difference of two channels as the format counts it: wrapping, from -128 to 127.
int Delta(uint8_t now, uint8_t before) { return int(int8_t(uint8_t(now - before))); }

}  // namespace

std::string EncodeQoi(SDL_Surface* surface) {
    if (!surface) throw std::runtime_error("no picture to write");
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) throw std::runtime_error(std::string("cannot read the picture's pixels: ") + SDL_GetError());
    std::string out = "qoif";
    PutBigEndian(out, uint32_t(rgba->w));
    PutBigEndian(out, uint32_t(rgba->h));
    out.push_back(4);  // channels
    out.push_back(0);  // sRGB colours with linear alpha

    std::array<Rgba, 64> seen;  // the pixels seen lately, by hash; all zero at the start
    // Needed because a default Rgba has alpha 255, while the decoder's table starts with alpha 0.
    seen.fill(Rgba{0, 0, 0, 0});
    Rgba previous;
    int run = 0;
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, since SDL may pad them beyond 4 * w bytes.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            Rgba p{row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]};
            if (p == previous) {
                if (++run == kMaxRun) {
                    out.push_back(char(kOpRun | (run - 1)));
                    run = 0;
                }
                continue;
            }
            if (run > 0) {
                out.push_back(char(kOpRun | (run - 1)));
                run = 0;
            }
            int slot = Hash(p);
            if (seen[size_t(slot)] == p) {
                out.push_back(char(kOpIndex | slot));
            } else {
                seen[size_t(slot)] = p;
                int dr = Delta(p.r, previous.r), dg = Delta(p.g, previous.g), db = Delta(p.b, previous.b);
                int drg = dr - dg, dbg = db - dg;
                // Only the five-byte form carries alpha; the shorter ones below keep the previous
                // pixel's.
                if (p.a != previous.a) {
                    out += {char(kOpRgba), char(p.r), char(p.g), char(p.b), char(p.a)};
                } else if (dr >= -2 && dr <= 1 && dg >= -2 && dg <= 1 && db >= -2 && db <= 1) {
                    // Differences 1, 0, -1 are stored as 3, 2, 1, giving 0x79.
                    out.push_back(char(kOpDiff | (dr + 2) << 4 | (dg + 2) << 2 | (db + 2)));
                } else if (dg >= -32 && dg <= 31 && drg >= -8 && drg <= 7 && dbg >= -8 && dbg <= 7) {
                    // Differences 12, 10, 7 give dg 10, drg 2, dbg -3: bytes 0xaa, 0xa5.
                    out.push_back(char(kOpLuma | (dg + 32)));
                    out.push_back(char((drg + 8) << 4 | (dbg + 8)));
                } else {
                    out += {char(kOpRgb), char(p.r), char(p.g), char(p.b)};
                }
            }
            previous = p;
        }
    }
    // Runs cross row ends, so the last may still be pending.
    if (run > 0) out.push_back(char(kOpRun | (run - 1)));
    out.append(7, '\0');
    out.push_back(1);
    SDL_FreeSurface(rgba);
    return out;
}

}  // namespace cook
