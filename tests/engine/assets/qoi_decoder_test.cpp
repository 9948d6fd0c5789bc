// The row-by-row QOI decoder gives exactly the pixels of SDL_image's decoder (swapped into
// ARGB8888, as sprites hold them), for every kind of chunk, for bytes cut short, for the shipped
// pictures and in bands of any height; it refuses what SDL_image refuses. A decoder resumed at
// another's place goes on exactly as the whole decode does.
#include "engine/assets/qoi_decoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <dirent.h>
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/assets/pixel_source.h"
#include "tests/support/qoi_bytes.h"

namespace {

struct Pixels {
    int w = 0, h = 0;
    std::vector<uint32_t> argb;
    int sharedAlpha = -1;
};

// What SDL_image makes of the bytes, as ARGB8888 values; nothing when it refuses them.
std::optional<Pixels> Reference(const std::string& bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* decoded = IMG_LoadTyped_RW(rw, 1, "QOI");
    if (!decoded) return std::nullopt;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    Pixels out{argb->w, argb->h, {}, engine::PixelSource::SharedAlphaOf(argb)};
    for (int y = 0; y < argb->h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        out.argb.insert(out.argb.end(), row, row + argb->w);
    }
    SDL_FreeSurface(argb);
    return out;
}

// The decoder's pixels, decoded `band` rows at a time; nothing when it refuses the bytes.
std::optional<Pixels> Decoded(const std::string& bytes, int band) {
    engine::QoiDecoder qoi(bytes);
    if (!qoi.Error().empty()) return std::nullopt;
    Pixels out{qoi.Width(), qoi.Height(), std::vector<uint32_t>(size_t(qoi.Width()) * size_t(qoi.Height())), -1};
    int row = 0;
    while (int n = qoi.DecodeRows(out.argb.data() + size_t(row) * size_t(out.w), out.w * 4, band)) row += n;
    EXPECT_EQ(row, out.h) << "every row written";
    EXPECT_EQ(qoi.RowsLeft(), 0);
    out.sharedAlpha = qoi.SharedAlpha();
    return out;
}

std::string Chunk(std::initializer_list<int> bytes) {
    std::string out;
    for (int b : bytes) out.push_back(char(uint8_t(b)));
    return out;
}

// One of each kind of chunk: colour, colour with alpha, small and larger steps from the last
// pixel, a run, and a pixel seen before by its place in the table of recent pixels.
std::string EveryChunk() {
    return Chunk({0xfe, 200, 100, 50}) +                            // RGB
           Chunk({0xff, 10, 20, 30, 128}) +                         // RGBA
           Chunk({0x40 | 3 << 4 | 0 << 2 | 2}) +                    // DIFF: +1, -2, 0
           Chunk({0x80 | 40, 0x3c}) +                               // LUMA: green +8, red +3, blue +4
           Chunk({0xc0 | 4}) +                                      // RUN of 5
           Chunk({(200 * 3 + 100 * 5 + 50 * 7 + 255 * 11) % 64}) +  // INDEX of the first pixel
           Chunk({0xff, 1, 2, 3, 0});
}

struct Case {
    const char* name;
    std::string bytes;
};

// Pictures of every kind of chunk, and of bytes cut short.
std::vector<Case> ChunkCases() {
    const std::string every = test::QoiBytes(3, 4, EveryChunk() + Chunk({0xc0 | 1}));
    return {
        {"every kind of chunk", every},
        {"a run across rows", test::QoiBytes(2, 5, Chunk({0xfe, 9, 8, 7, 0xc0 | 7, 0xfe, 1, 1, 1}))},
        {"chunks run out: the last pixel repeats", test::QoiBytes(4, 4, EveryChunk().substr(0, 9))},
        {"no end marker: its place is read as one", test::QoiHeader(3, 4) + EveryChunk()},
        {"opaque all over",
         test::QoiOfPixels(3, 2, {0xff102030, 0xff405060, 0xff708090, 0xff000000, 0xffffffff, 0xff0a0b0c})},
        {"one alpha below full", test::QoiOfPixels(2, 2, {0x80102030, 0x80405060, 0x80708090, 0x80000000})},
        {"three channels declared", test::QoiHeader(1, 1, 3) + Chunk({0xfe, 5, 6, 7}) + std::string(8, '\0')},
    };
}

TEST(QoiDecoder, GivesSdlImagesPixelsForEveryChunkAndForBytesCutShort) {
    for (const auto& c : ChunkCases()) {
        SCOPED_TRACE(c.name);
        std::optional<Pixels> want = Reference(c.bytes);
        ASSERT_TRUE(want) << IMG_GetError();
        for (int band : {1, 3, 1 << 20}) {
            std::optional<Pixels> got = Decoded(c.bytes, band);
            ASSERT_TRUE(got) << "band " << band;
            EXPECT_EQ(got->w, want->w);
            EXPECT_EQ(got->argb, want->argb) << "band " << band;
            EXPECT_EQ(got->sharedAlpha, want->sharedAlpha) << "band " << band;
        }
    }
}

// Decoded in two parts, the second by another decoder resumed where a first one skipped to: the
// pixels of the whole decode, whichever row the parts meet at, also within a run that goes on
// over the meeting row or where a pixel of the first part is taken again by its index; the alpha
// counted is the second part's own.
TEST(QoiDecoder, ADecoderResumedAtAnothersPlaceGoesOnAsTheWholeDecode) {
    std::vector<Case> cases = ChunkCases();
    cases.push_back({"a run over three rows, then a pixel by its index",
                     test::QoiBytes(2, 5,
                                    Chunk({0xfe, 9, 8, 7, 0xfe, 1, 1, 1, 0xc0 | 5,
                                           (9 * 3 + 8 * 5 + 7 * 7 + 255 * 11) % 64, 0xff, 4, 4, 4, 7}))});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<Pixels> whole = Decoded(c.bytes, 1 << 20);
        ASSERT_TRUE(whole);
        for (int meet = 1; meet < whole->h; ++meet) {
            SCOPED_TRACE("meeting at row " + std::to_string(meet));
            engine::QoiDecoder skipping(c.bytes), decoding(c.bytes), resumed(c.bytes);
            EXPECT_EQ(skipping.SkipRows(meet), meet);
            std::vector<uint32_t> rows(size_t(whole->w) * size_t(whole->h));
            decoding.DecodeRows(rows.data(), whole->w * 4, meet);
            EXPECT_TRUE(skipping.Here() == decoding.Here()) << "skipping reads as decoding does";
            resumed.ResumeAt(skipping.Here());
            EXPECT_EQ(resumed.RowsLeft(), whole->h - meet);
            EXPECT_EQ(resumed.DecodeRows(rows.data() + size_t(meet) * size_t(whole->w), whole->w * 4, whole->h),
                      whole->h - meet);
            EXPECT_EQ(rows, whole->argb);
            int alpha = -2;
            for (size_t i = size_t(meet) * size_t(whole->w); i < rows.size(); ++i)
                if (int a = int(rows[i] >> 24); a != alpha) alpha = alpha == -2 ? a : -1;
            EXPECT_EQ(resumed.SharedAlpha(), alpha);
        }
    }
}

TEST(QoiDecoder, RefusesWhatSdlImageRefusesAndSaysWhy) {
    const std::string chunks = Chunk({0xfe, 1, 2, 3});
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"no signature", "qoiz" + test::QoiBytes(1, 1, chunks).substr(4)},
        {"no width", test::QoiBytes(0, 1, chunks)},
        {"no height", test::QoiBytes(1, 0, chunks)},
        {"five channels", test::QoiHeader(1, 1, 5) + chunks + std::string(8, '\0')},
        {"an unknown colour space", test::QoiHeader(1, 1, 4, 2) + chunks + std::string(8, '\0')},
        {"too short for a header and the end marker", test::QoiHeader(1, 1) + "\xfe\1\2"},
        {"too many pixels", test::QoiBytes(20000, 20000, chunks)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Reference(c.bytes)) << "SDL_image reads it";
        engine::QoiDecoder qoi(c.bytes);
        EXPECT_NE(qoi.Error(), "");
        uint32_t pixel = 0x12345678;
        EXPECT_EQ(qoi.DecodeRows(&pixel, 4, 1), 0);
        EXPECT_EQ(pixel, 0x12345678u) << "nothing written";
    }
}

// Every picture the build cooks, decoded in bands of 64 rows as a texture is filled.
TEST(QoiDecoder, DecodesEveryShippedPictureAsSdlImageDoes) {
    std::vector<std::string> files, folders{CC_BINARY_DIR "/cooked/Resources"};
    while (!folders.empty()) {
        std::string folder = folders.back();
        folders.pop_back();
        DIR* dir = opendir(folder.c_str());
        if (!dir) continue;
        while (dirent* e = readdir(dir)) {
            std::string name = e->d_name, path = folder + "/" + name;
            if (name == "." || name == "..") continue;
            if (e->d_type == DT_DIR) folders.push_back(path);
            else if (name.size() > 4 && name.substr(name.size() - 4) == ".qoi") files.push_back(path);
        }
        closedir(dir);
    }
    ASSERT_GT(files.size(), 20u) << "the cooked pictures are in " CC_BINARY_DIR "/cooked/Resources";
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        std::stringstream text;
        text << std::ifstream(file, std::ios::binary).rdbuf();
        std::optional<Pixels> want = Reference(text.str()), got = Decoded(text.str(), 64);
        ASSERT_TRUE(want && got);
        EXPECT_TRUE(got->argb == want->argb) << "pixels differ";
        EXPECT_EQ(got->sharedAlpha, want->sharedAlpha);
    }
}

}  // namespace
