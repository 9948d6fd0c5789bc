// UTF-8 decoding for text drawing and the font check: one code point at a time, never failing.
#pragma once

#include <string>

namespace engine {

// Decodes one code point at `i` and moves past it; a broken sequence yields U+FFFD and one byte.
inline char32_t NextCodePoint(const std::string& s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = byte(i);
    int length = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + size_t(length) > s.size()) {
        ++i;
        return U'\uFFFD';
    }
    char32_t cp = length == 1 ? b0 : length == 2 ? (b0 & 0x1F) : length == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (int k = 1; k < length; ++k) {
        unsigned char b = byte(i + size_t(k));
        if ((b >> 6) != 2) {
            ++i;
            return U'\uFFFD';
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += size_t(length);
    bool overlong = (length == 2 && cp < 0x80) || (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return U'\uFFFD';
    return cp;
}

}  // namespace engine
