// QoiDecoder: decodes the bytes of a QOI picture row by row into memory the caller holds, as
// 32-bit ARGB8888 pixels (the layout renderers draw from): straight into a renderer's texture,
// or band by band, so that a picture's pixels never exist twice in full.
//
// - The pixels are exactly those of SDL_image's QOI decoder (after the sprite's swap into
//   ARGB8888), including its answer to bytes cut short: once the chunks run out, the last pixel
//   repeats to the end of the picture.
// - Bytes that are no QOI picture (a wrong signature, a zero size, a count of channels other
//   than 3 or 4, or fewer bytes than a header and the end marker) are refused when the decoder is
//   made: Error() says why and no row is written.
// - The decoder reads the bytes it is given and writes only the rows it is handed; it keeps no
//   other state, so it may run on any thread. The bytes must outlive it.
// - A picture may be decoded in bands side by side: one decoder reads through the picture once
//   (SkipRows) and notes where it is at each band's first row (Here); a decoder of the same bytes
//   taken to that place (ResumeAt) decodes the band, into its own rows, on a thread of its own.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class QoiDecoder {
public:
    explicit QoiDecoder(std::string_view bytes);

    // "" for a readable picture; otherwise why it is not one.
    const std::string& Error() const { return error_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Rows not yet written.
    int RowsLeft() const { return height_ - row_; }

    // Writes the next `rows` rows (fewer at the end of the picture) into `pixels`, one row of
    // Width() pixels every `pitch` bytes; returns how many were written (0 after an error).
    int DecodeRows(void* pixels, int pitch, int rows);
    // Reads past the next `rows` rows (fewer at the end) without writing them or counting their
    // alpha; returns how many.
    int SkipRows(int rows);

    struct Rgba {
        uint8_t r = 0, g = 0, b = 0, a = 0;
        friend bool operator==(const Rgba&, const Rgba&) = default;
    };
    // Where the decoder is: the next row, chunk and pending run, the last pixel and the table of
    // recent pixels; all a decoder of the same bytes needs to go on from there.
    struct Place {
        int row = 0;
        size_t at = 0;
        int run = 0;
        Rgba pixel;
        std::array<Rgba, 64> seen{};
        friend bool operator==(const Place&, const Place&) = default;
    };
    Place Here() const { return {row_, at_, run_, pixel_, seen_}; }
    // Goes on from `place`, found by a decoder of the same bytes; the alpha counted starts afresh.
    // Ignored after an error.
    void ResumeAt(const Place& place);

    // The alpha every pixel written so far shares (0..255), or -1 when they differ.
    int SharedAlpha() const { return sharedAlpha_; }

private:
    // DecodeRows and SkipRows: the rows read, written into `pixels` with kWrite.
    template <bool kWrite>
    int Rows(void* pixels, int pitch, int rows);

    std::string_view bytes_;
    std::string error_;
    int width_ = 0, height_ = 0;
    int row_ = 0;
    size_t at_ = 0;         // the next chunk's first byte
    size_t chunksEnd_ = 0;  // where the end marker begins
    int run_ = 0;           // repeats of the last pixel still to write
    Rgba pixel_{0, 0, 0, 255};
    std::array<Rgba, 64> seen_{};  // the pixels seen lately, by hash
    int sharedAlpha_ = -2;         // -2 before the first pixel
};

}  // namespace engine
