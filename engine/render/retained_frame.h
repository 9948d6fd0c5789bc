// RetainedFrame: keeps the last frame's picture and redraws only the parts of it whose drawing
// changed. Owned by the render system, one per video output.
//
// Each frame the world's cameras and the canvases record their drawing into a DrawList (Begin);
// Finish compares it with the previous frame's list, command by command, and draws again only
// the damage: the bounds of every command that was added, removed or changed (a text's new
// glyphs, a moved girl, a slider's new fill, a tint, a panel shown or faded...), but for one
// that a later command of its own frame hides (covers opaque). The comparison
// is of what is drawn — the texture, part, place, modulation, blending and clip of each copy, in
// order — not of the objects that asked for it, so no change to a scene object can be missed:
// whatever alters a pixel alters a command. Inside a damaged rectangle every command that
// touches it is drawn again, in order, from the last one that covers the rectangle opaque (what
// lies below that is hidden), so the pixels are those a full redraw makes. A copy that is
// scaled, mirrored or turned on the fly may sample differently when cut, so a damaged rectangle
// that reaches one grows to hold all of it.
//
// The kept picture is the output's own pixels: a headless or software-drawn target holds the
// last frame until it is drawn on again, so no copy of the screen is made or kept. Everything is
// drawn again (from the last command that covers the screen) on the first frame, after the
// output's size changes, after its textures are lost (VideoOutput::TextureGeneration), after
// anything else drew onto it (VideoOutput::NoteDrawnOver: the GUI pass, overlays), after
// Invalidate, on an accelerated window (its back buffer is not kept once shown) and with
// retention off. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/draw_list.h"

namespace engine {

class VideoOutput;

class RetainedFrame {
public:
    explicit RetainedFrame(VideoOutput& output);
    RetainedFrame(const RetainedFrame&) = delete;
    RetainedFrame& operator=(const RetainedFrame&) = delete;

    // The empty list this frame's drawing goes into.
    DrawList& Begin();
    // Draws what changed of this frame's list onto the output.
    void Finish();
    // The next frame is drawn whole.
    void Invalidate() { valid_ = false; }
    // Off: every frame is drawn whole (what retention must match, pixel for pixel).
    void SetEnabled(bool on);
    bool Enabled() const { return enabled_; }
    // Pixels drawn again by the last Finish (the sum of its damaged rectangles).
    long long RedrawnPixels() const { return redrawn_; }

private:
    void FindDamage(const std::vector<DrawList::Command>& before, const std::vector<DrawList::Command>& now);
    void AddDamage(PixelBox rect);
    // The places in `list` of the commands that cover their bounds opaque, in order.
    static void CollectCovers(const std::vector<DrawList::Command>& list, std::vector<uint32_t>& covers);
    void GrowForInexact(const std::vector<DrawList::Command>& now);

    VideoOutput& output_;
    DrawList lists_[2];
    int current_ = 0;
    bool valid_ = false;  // the output shows the last frame's list
    bool enabled_ = true;
    int width_ = 0, height_ = 0;
    uint64_t generation_ = 0;
    uint64_t drawnOver_ = 0;
    std::vector<PixelBox> damage_;
    int pairJoins_ = 0;  // joins of two damaged rectangles this frame
    std::vector<uint32_t> coversBefore_, coversNow_;
    long long redrawn_ = 0;
};

}  // namespace engine
