// FontLibrary: the process-wide TrueType fonts and their rendered glyphs.
//
// - The default face is the font the program ships with (AssetFolders::Current().font: a CJK
//   sans-serif subset the build makes, holding every character of the content and the console
//   plus ASCII). It is read once, through the platform's file access, and opened from memory,
//   so a phone reads it from its application package like any other asset.
// - A face is opened once per pixel size; a glyph is made once per size and code point and kept
//   for the life of the process — a changing score text therefore makes only glyphs it has not
//   shown before, and never allocates once its digits have been seen.
// - A glyph's pixels (white with alpha; the drawing tints them) are rendered when a renderer asks
//   for them and let go once it has copied them into its texture, so a glyph on the screen is
//   held once, as its texture. Its size and metrics are kept; a renderer that makes the texture
//   again (after freeing it) has the glyph rendered again, to the same pixels.
// - Failures (no font file, a broken face) are logged once; text then draws nothing.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/pixel_source.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace engine {

struct Glyph : PixelSource {
    // The glyph of `codePoint` in `font`; rendered once here, for its size (a blank, for a space
    // or a glyph the font cannot render, has no pixels).
    Glyph(TTF_Font* font, char32_t codePoint);
    ~Glyph() override;
    Glyph(const Glyph&) = delete;
    Glyph& operator=(const Glyph&) = delete;

    int minX = 0;  // left bearing
    int maxY = 0;  // top above the baseline
    int advance = 0;

    // A blank draws nothing and has no size.
    bool Blank() const { return width_ == 0; }
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    // Rendered again when they were let go; nullptr for a blank, or once the font is closed.
    SDL_Surface* Pixels() const override;
    void PixelsCopied() const override;
    // The font is closing: the glyph renders nothing from now on.
    void FontClosed() const;

private:
    mutable TTF_Font* font_;
    char32_t codePoint_;
    int width_ = 0;
    int height_ = 0;
    mutable SDL_Surface* surface_ = nullptr;  // held from a render until a renderer copied it
};

struct FontFace {
    TTF_Font* font = nullptr;
    int size = 0;
    int ascent = 0;
    int lineSkip = 0;
    // The glyph of a code point; code points the face lacks get its replacement glyph.
    const std::shared_ptr<const Glyph>& GlyphOf(char32_t codePoint);
    int Kerning(char32_t previous, char32_t next) const;

    std::unordered_map<char32_t, std::shared_ptr<const Glyph>> glyphs;
};

class FontLibrary {
public:
    static FontLibrary& Instance();
    // The default face at a pixel size (clamped to 1..512); nullptr when there is no font.
    FontFace* DefaultFace(int pixelSize);
    // The font's file, for messages, and its bytes (empty when it could not be read).
    const std::string& DefaultFile();
    const std::string& DefaultBytes();
    // True when the default face has a glyph of its own for the code point (false without a font).
    bool Covers(char32_t codePoint);
    // Every code point of the basic multilingual plane the default face has a glyph for, in order
    // (the font is a subset: a few hundred); empty without a font.
    const std::vector<char32_t>& CoveredCodePoints();

    ~FontLibrary();

private:
    FontLibrary() = default;
    bool Ready();

    bool tried_ = false;
    bool ready_ = false;
    std::string file_;
    std::string bytes_;  // the whole font file; every face reads from it
    std::optional<std::vector<char32_t>> covered_;
    std::unordered_map<int, std::unique_ptr<FontFace>> faces_;
};

}  // namespace engine
