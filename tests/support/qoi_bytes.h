// QOI file bytes for tests: a header, chunks as given, the end marker; and the plainest file of
// some pixels (each pixel a chunk of its own red, green, blue and alpha).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace test {

inline std::string QoiHeader(uint32_t w, uint32_t h, uint8_t channels = 4, uint8_t colorspace = 0) {
    std::string out = "qoif";
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char(uint8_t(v >> shift)));
    out.push_back(char(channels));
    out.push_back(char(colorspace));
    return out;
}

inline std::string QoiBytes(uint32_t w, uint32_t h, std::string_view chunks) {
    return QoiHeader(w, h) + std::string(chunks) + std::string("\0\0\0\0\0\0\0\1", 8);
}

// `argb`: w x h pixels, row by row, as ARGB8888 values.
inline std::string QoiOfPixels(int w, int h, const std::vector<uint32_t>& argb) {
    std::string chunks;
    for (uint32_t p : argb) {
        chunks.push_back(char(0xff));
        for (int shift : {16, 8, 0, 24}) chunks.push_back(char(uint8_t(p >> shift)));
    }
    return QoiBytes(uint32_t(w), uint32_t(h), chunks);
}

}  // namespace test
