// Text: a UTF-8 string drawn with the default CJK-capable face inside its rectangle.
//
// - fontSize is in canvas units (the canvas scaler's factor makes it pixels).
// - alignment places the block of lines in the rectangle; Wrap breaks lines at spaces, or
//   between any two CJK characters, to fit the width ("\n" always breaks); Overflow never wraps.
// - The layout is redone only when the string, the pixel size, the wrapping width or the
//   alignment change; a colour change only changes the tint. Invalid UTF-8 bytes show as U+FFFD.
// - Prepare readies texts that will be shown later (a HUD's dialog lines, given as the level
//   starts), a few glyphs per draw: once they are made, showing those texts allocates nothing.
// - Unlike other graphics a text is not a raycast target unless it is made one, so a label
//   never steals a press from the button it lies on.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/graphic.h"

namespace engine {

struct FontFace;
struct Glyph;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };

template <>
struct EnumDescription<TextAnchor> {
    static constexpr std::pair<TextAnchor, const char*> members[] = {
        {TextAnchor::UpperLeft, "UpperLeft"},       {TextAnchor::UpperCenter, "UpperCenter"},
        {TextAnchor::UpperRight, "UpperRight"},     {TextAnchor::MiddleLeft, "MiddleLeft"},
        {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
        {TextAnchor::LowerLeft, "LowerLeft"},       {TextAnchor::LowerCenter, "LowerCenter"},
        {TextAnchor::LowerRight, "LowerRight"}};
};
template <>
struct EnumDescription<HorizontalWrapMode> {
    static constexpr std::pair<HorizontalWrapMode, const char*> members[] = {
        {HorizontalWrapMode::Wrap, "Wrap"}, {HorizontalWrapMode::Overflow, "Overflow"}};
};

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    float lineSpacing = 1.0f;

    void Draw(const GraphicDraw& draw) override;
    // Makes ready, over the next draws, what showing `later` in this text needs: its glyphs
    // rendered at the size drawn, their textures made and their tinted forms noted, and room
    // for its layout and its draw commands. The text drawn meanwhile is not changed.
    void Prepare(std::string_view later);
    static constexpr int kPreparedPerDraw = 8;  // glyphs readied per draw, so no one frame pays for all
    // How often the layout was redone (tests and benchmarks check that it is not every frame).
    long long LayoutCount() const { return layouts_; }

    static void Describe(ClassBuilder<Text>& c);

private:
    void Layout(FontFace& face, float wrapWidth);
    void PrepareSome(FontFace& face, Color tint, const GraphicDraw& draw);

    struct Placed {
        std::shared_ptr<const Glyph> glyph;
        float x = 0.0f;
        int line = 0;
    };
    // What the current layout was made from.
    std::string laidText_;
    int laidSize_ = -1;
    float laidWidth_ = -1.0f;
    HorizontalWrapMode laidWrap_ = HorizontalWrapMode::Wrap;
    float laidSpacing_ = 1.0f;
    std::vector<Placed> glyphs_;
    std::vector<float> lineWidths_;
    int lineSkip_ = 0;
    int ascent_ = 0;
    long long layouts_ = 0;
    std::string pending_;  // the texts still to ready, from pendingAt_ on
    size_t pendingAt_ = 0;
    size_t preparedGlyphs_ = 0;  // the most glyphs of a text prepared for
};

}  // namespace engine
