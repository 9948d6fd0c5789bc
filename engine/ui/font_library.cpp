/*
 * Reads one font file into memory and makes faces per pixel size and glyphs per code point, each
 * on first request. Ready does the reading and starts SDL_ttf, and it tries only once, whether or
 * not that succeeds. DefaultFace opens its faces over the shared bytes, so bytes_ must stay
 * unchanged while a face is open. The destructor depends on order: glyphs let go of their font,
 * then the faces close, and SDL_ttf shuts down last.
 */
#include "engine/ui/font_library.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/log/log.h"
#include "engine/platform/asset_folders.h"
#include "engine/platform/files.h"

namespace engine {

namespace {

SDL_Surface* Render(TTF_Font* font, char32_t codePoint) {
    if (!font || codePoint == U' ' || codePoint == U'\t') return nullptr;
    return TTF_RenderGlyph32_Blended(font, codePoint, SDL_Color{255, 255, 255, 255});
}

}  // namespace

Glyph::Glyph(TTF_Font* font, char32_t codePoint) : font_(font), codePoint_(codePoint) {
    int maxX = 0, minY = 0;
    // Metrics are read even for a code point that renders no pixels, so a space still has its
    // advance.
    TTF_GlyphMetrics32(font, codePoint, &minX, &maxX, &minY, &maxY, &advance);
    surface_ = Render(font, codePoint);
    if (surface_) {
        width_ = surface_->w;
        height_ = surface_->h;
    }
}

Glyph::~Glyph() { SDL_FreeSurface(surface_); }

SDL_Surface* Glyph::Pixels() const {
    // Blank tests the width from the first render, so a glyph that failed then is not tried again.
    if (!surface_ && !Blank()) surface_ = Render(font_, codePoint_);
    return surface_;
}

void Glyph::PixelsCopied() const {
    // SDL_FreeSurface accepts null, so a blank or a repeated call does no harm.
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
}

void Glyph::FontClosed() const {
    PixelsCopied();
    // Render returns nullptr for a null font, which turns later Pixels calls into no-ops.
    font_ = nullptr;
}

const std::shared_ptr<const Glyph>& FontFace::GlyphOf(char32_t codePoint) {
    auto it = glyphs.find(codePoint);
    if (it != glyphs.end()) return it->second;
    // A missing code point is stored under its own key but shares the replacement's glyph: U+FFFD
    // if the font has it, otherwise '?'. Those two are exempt from the test, which ends the
    // recursion even when the font lacks both.
    if (!TTF_GlyphIsProvided32(font, codePoint) && codePoint != U'\uFFFD' && codePoint != U'?')
        return glyphs[codePoint] = GlyphOf(TTF_GlyphIsProvided32(font, U'\uFFFD') ? U'\uFFFD' : U'?');
    return glyphs[codePoint] = std::make_shared<const Glyph>(font, codePoint);
}

int FontFace::Kerning(char32_t previous, char32_t next) const {
    // A previous of 0 means there is no character before this one, so no kerning applies.
    return previous ? TTF_GetFontKerningSizeGlyphs32(font, previous, next) : 0;
}

FontLibrary& FontLibrary::Instance() {
    static FontLibrary library;
    return library;
}

FontLibrary::~FontLibrary() {
    for (auto& [size, face] : faces_) {
        if (!face) continue;
        // Texts may still hold glyphs; none of them may render from the closed font.
        for (auto& [codePoint, glyph] : face->glyphs) glyph->FontClosed();
        face->glyphs.clear();
        if (face->font) TTF_CloseFont(face->font);
    }
    faces_.clear();
    if (ready_) TTF_Quit();
}

bool FontLibrary::Ready() {
    if (tried_) return ready_;
    // Set before the work, so a failure is logged once and later calls return false at once.
    tried_ = true;
    file_ = AssetFolders::Current().font;
    std::optional<std::string> bytes = Files::Read(file_);
    if (!bytes || bytes->size() < 4) {
        Log::Error("cannot read the font '" + file_ +
                   "' (the build makes it from fonts-wqy-zenhei); text is not drawn");
        return false;
    }
    // Kept even if TTF_Init fails below, so non-empty bytes do not prove that text can be drawn.
    bytes_ = std::move(*bytes);
    if (TTF_Init() != 0) {
        Log::Error(std::string("cannot start the font renderer: ") + TTF_GetError());
        return false;
    }
    ready_ = true;
    return true;
}

const std::string& FontLibrary::DefaultFile() {
    Ready();
    return file_;
}

const std::string& FontLibrary::DefaultBytes() {
    Ready();
    return bytes_;
}

bool FontLibrary::Covers(char32_t codePoint) {
    // The glyphs a font file provides do not depend on the pixel size, so one face answers for all
    // sizes.
    FontFace* face = DefaultFace(16);
    return face && TTF_GlyphIsProvided32(face->font, codePoint);
}

const std::vector<char32_t>& FontLibrary::CoveredCodePoints() {
    if (covered_) return *covered_;
    // Created before the face is asked for, so without a font the empty list is remembered too.
    covered_.emplace();
    if (FontFace* face = DefaultFace(16))
        for (char32_t cp = 0x20; cp <= 0xFFFF; ++cp)
            if (TTF_GlyphIsProvided32(face->font, cp)) covered_->push_back(cp);
    return *covered_;
}

FontFace* FontLibrary::DefaultFace(int pixelSize) {
    if (!Ready()) return nullptr;
    // Clamped before the lookup, so sizes 0 and -5 share the entry of size 1.
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto it = faces_.find(pixelSize);
    if (it != faces_.end()) return it->second.get();
    auto face = std::make_unique<FontFace>();
    face->size = pixelSize;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), int(bytes_.size()));
    // The 1 hands the stream to SDL_ttf, which closes it together with the font.
    face->font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!face->font) {
        Log::Error("cannot open the font '" + file_ + "' at size " + std::to_string(pixelSize) + ": " + TTF_GetError());
        // The null entry records the failure: the next request for this size finds it and returns
        // nullptr without logging again.
        faces_.emplace(pixelSize, nullptr);
        return nullptr;
    }
    face->ascent = TTF_FontAscent(face->font);
    face->lineSkip = TTF_FontLineSkip(face->font);
    return faces_.emplace(pixelSize, std::move(face)).first->second.get();
}

}  // namespace engine
