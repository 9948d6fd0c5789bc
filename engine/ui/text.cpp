/*
 * Breaks a string into positioned glyphs and paints them, keeping the layout between draws. Draw
 * finds the pixel size and face, calls Layout if one of its inputs changed, then emits one image
 * per visible glyph. Prepare only queues text and reserves room; the glyphs are made by
 * PrepareSome, which Draw calls with its own face and tint.
 */
#include "engine/ui/text.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/draw_list.h"
#include "engine/ui/font_library.h"
#include "engine/ui/utf8.h"

namespace engine {
namespace {

// Ideographs, kana, hangul and full-width forms may be broken between.
bool BreaksAnywhere(char32_t cp) { return cp >= 0x2E80 && cp <= 0xFFEF; }

}  // namespace

void Text::Describe(ClassBuilder<Text>& c) {
    c.Base<Graphic>();
    c.ComponentFactory();
    c.Field("text", &Text::text);
    c.Field("fontSize", &Text::fontSize);
    c.Field("alignment", &Text::alignment);
    c.Field("horizontalOverflow", &Text::horizontalOverflow);
    c.Field("lineSpacing", &Text::lineSpacing);
}

void Text::Layout(FontFace& face, float wrapWidth) {
    ++layouts_;
    glyphs_.clear();
    lineWidths_.clear();
    // A spacing that is zero, negative or not finite counts as 1. A face skip of 20 with spacing
    // 1.5 gives 30 pixels.
    lineSkip_ =
        int(std::lround(float(face.lineSkip) * (std::isfinite(lineSpacing) && lineSpacing > 0 ? lineSpacing : 1.0f)));
    ascent_ = face.ascent;
    bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap && wrapWidth > 0.0f;

    int line = 0;
    float x = 0.0f;
    size_t lineStart = 0;       // first glyph of the current line
    size_t breakAt = SIZE_MAX;  // glyph index where the line may break (the glyph after a space)
    char32_t previous = 0;
    auto endLine = [&](float width) {
        lineWidths_.push_back(width);
        ++line;
    };
    for (size_t i = 0; i < text.size();) {
        char32_t cp = NextCodePoint(text, i);
        // Dropped, so "\r\n" makes one line break.
        if (cp == U'\r') continue;
        if (cp == U'\n') {
            endLine(x);
            x = 0.0f;
            lineStart = glyphs_.size();
            breakAt = SIZE_MAX;
            previous = 0;
            continue;
        }
        const auto& glyph = face.GlyphOf(cp);
        float advance = float(glyph->advance + face.Kerning(previous, cp));
        // The break lies before such a glyph, whatever precedes it, but not at the start of a
        // line, where it would leave an empty one.
        if (BreaksAnywhere(cp) && glyphs_.size() > lineStart) breakAt = glyphs_.size();
        // A line takes at least one glyph, so one wider than the rectangle still gets placed. A
        // space does not trigger a wrap: it may hang over the edge.
        if (wrap && x + advance > wrapWidth && glyphs_.size() > lineStart && cp != U' ') {
            // Move the tail after the last break opportunity (or just this glyph) to a new line.
            size_t from = breakAt != SIZE_MAX && breakAt > lineStart ? breakAt : glyphs_.size();
            // With 10 pixel glyphs and a wrap width of 50, "ab cdef" overflows at "e": the break
            // is at "c", so shift is 30, "c" and "d" move to 0 and 10, x becomes 20, and the
            // finished line is trimmed from 30 to 20.
            float shift = from < glyphs_.size() ? glyphs_[from].x : x;
            float width = shift;
            // Trailing spaces do not count toward the width of the line they end.
            for (size_t k = from; k > lineStart && glyphs_[k - 1].glyph->Blank(); --k) width = glyphs_[k - 1].x;
            endLine(width);
            for (size_t k = from; k < glyphs_.size(); ++k) {
                glyphs_[k].x -= shift;
                glyphs_[k].line = line;
            }
            x -= shift;
            lineStart = from;
            breakAt = SIZE_MAX;
            previous = 0;
            advance = float(glyph->advance);
        }
        glyphs_.push_back({glyph, x, line});
        x += advance;
        if (cp == U' ') breakAt = glyphs_.size();
        previous = cp;
    }
    // Closes the last line even when it is empty, so "a\n" counts as two lines.
    endLine(x);
}

void Text::Prepare(std::string_view later) {
    size_t codePoints = 0;
    // Counts the bytes that are not UTF-8 continuation bytes (top bits 10), so a two-byte letter
    // counts once.
    for (size_t i = 0; i < later.size(); ++i) codePoints += (static_cast<unsigned char>(later[i]) >> 6) != 2;
    // One more line than code points at most, when every glyph wraps onto a line of its own.
    glyphs_.reserve(codePoints);
    lineWidths_.reserve(codePoints + 1);
    preparedGlyphs_ = std::max(preparedGlyphs_, codePoints);
    // Draw copies the shown string into laidText_; the room made here spares that copy an
    // allocation.
    laidText_.reserve(later.size());
    pending_.append(later);
}

void Text::PrepareSome(FontFace& face, Color tint, const GraphicDraw& draw) {
    // pendingAt_ keeps the place between draws. Blank glyphs and line breaks do not use up the
    // allowance, so 20 visible glyphs take three draws: 8, 8 and 4.
    for (int made = 0; made < kPreparedPerDraw && pendingAt_ < pending_.size();) {
        char32_t cp = NextCodePoint(pending_, pendingAt_);
        if (cp == U'\n' || cp == U'\r') continue;  // laid out, never drawn
        const auto& glyph = face.GlyphOf(cp);
        if (glyph->Blank()) continue;
        ImageDraw at;
        at.dest = {std::round(draw.rect.x), std::round(draw.rect.y), float(glyph->Width()), float(glyph->Height())};
        at.color = tint;
        draw.list->Prepare({glyph, glyph->Width(), glyph->Height(), {}}, at);
        ++made;
    }
    if (pendingAt_ == pending_.size()) {
        pending_.clear();
        pendingAt_ = 0;
    }
}

void Text::Draw(const GraphicDraw& draw) {
    Color tint = DrawColor(draw.alpha);
    // Queued glyphs advance only in draws that get past these early returns.
    if (text.empty() || detail::ToByte(tint.a) == 0) return;
    int pixelSize = int(std::lround(float(fontSize) * draw.scale.y));
    if (pixelSize < 1) return;
    FontFace* face = FontLibrary::Instance().DefaultFace(pixelSize);
    if (!face) return;
    // Flooring means that widths of 200.2 and 200.7 share one layout; the fixed -1 means that a
    // resize does not redo text that never wraps.
    float wrapWidth = horizontalOverflow == HorizontalWrapMode::Wrap ? std::floor(draw.rect.width) : -1.0f;
    // Alignment is missing here because it is applied below, at drawing time, and does not move
    // glyphs within their line.
    if (laidSize_ != pixelSize || laidWidth_ != wrapWidth || laidWrap_ != horizontalOverflow ||
        laidSpacing_ != lineSpacing || laidText_ != text) {
        Layout(*face, wrapWidth);
        laidText_ = text;
        laidSize_ = pixelSize;
        laidWidth_ = wrapWidth;
        laidWrap_ = horizontalOverflow;
        laidSpacing_ = lineSpacing;
    }

    if (!pending_.empty()) PrepareSome(*face, tint, draw);
    // Asks for the shortfall only: with 40 glyphs prepared for and 12 laid out, room for 28 more.
    if (preparedGlyphs_ > glyphs_.size()) draw.list->AllowFor(preparedGlyphs_ - glyphs_.size());

    // The anchors are declared row by row, three to a row: MiddleRight is 5, so column 2 and row
    // 1.
    int column = int(alignment) % 3, row = int(alignment) / 3;
    float blockHeight = float(lineSkip_) * float(lineWidths_.size());
    float top = draw.rect.y + (draw.rect.height - blockHeight) * (row == 0 ? 0.0f : row == 1 ? 0.5f : 1.0f);
    for (const Placed& p : glyphs_) {
        if (p.glyph->Blank()) continue;
        float lineWidth = lineWidths_[size_t(p.line)];
        float left = draw.rect.x + (draw.rect.width - lineWidth) * (column == 0 ? 0.0f : column == 1 ? 0.5f : 1.0f);
        // Glyph surfaces from the glyph renderer span the face's full height, from its ascent.
        ImageSource source{p.glyph, p.glyph->Width(), p.glyph->Height(), {}};
        ImageDraw at;
        at.dest = {std::round(left + p.x), std::round(top + float(p.line * lineSkip_)), float(p.glyph->Width()),
                   float(p.glyph->Height())};
        at.color = tint;
        draw.list->Image(source, at);
    }
}

}  // namespace engine
