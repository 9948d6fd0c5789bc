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
// retention off.
//
// A new screen may be revealed over a few frames instead of drawn whole in one (Reveal): every
// pixel of it changes, and drawing them all, with the textures of all it shows made at once,
// costs many times a frame that redraws what moved. The first frame of a reveal shows nothing of
// it: the list holds none of its commands, and the textures of the pictures they name are made
// ahead, by workers (a new background written into the old one's texture, which nothing draws
// any more). Once those are done, each frame shows the new screen down to one more of
// kRevealBands bands of rows, drawing that band whole; above it, what changed is drawn as in any
// frame; below it the last picture stays, and commands wholly there are left out of the list
// (their textures are made when their band comes). A copy that must be drawn whole (scaled or
// mirrored on the fly) is cut at the edge while it reaches past it, and drawn whole in the frame
// that shows all of it. When every band is shown the picture is, pixel for pixel, the frame drawn
// whole. An output that does not keep its pixels, or one that changes meanwhile, shows the new
// screen whole at once.
// Main thread only.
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
    // The frames from this one show a new screen from the top down, a band a frame.
    void Reveal();
    static constexpr int kRevealBands = 16;
    // Whether a screen is being revealed (the last Finish did not show it all).
    bool Revealing() const { return revealed_ >= 0; }
    bool Enabled() const { return enabled_; }
    // Pixels drawn again by the last Finish (the sum of its damaged rectangles).
    long long RedrawnPixels() const { return redrawn_; }

private:
    // The output keeps the last frame's pixels until it is drawn on again, and they are those of
    // the last list.
    bool Keeps() const;
    bool Same() const;
    // Cuts the damage to what a frame of a reveal draws: what changed where the new screen
    // showed already, and the next band.
    void LimitToReveal();
    void FindDamage(const std::vector<DrawList::Command>& before, const std::vector<DrawList::Command>& now);
    void AddDamage(PixelBox rect);
    // The places in `list` of the commands that cover their bounds opaque, in order.
    static void CollectCovers(const std::vector<DrawList::Command>& list, std::vector<uint32_t>& covers);
    // Grows the damage to hold, within `within`, every copy that may sample differently when cut
    // and that a damaged rectangle reaches.
    void GrowForInexact(const std::vector<DrawList::Command>& now, const PixelBox& within);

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
    // While revealing: the bands shown (0 until the textures made ahead for it are done), and
    // the rows of it shown before this frame.
    int revealed_ = -1;
    int revealedRows_ = 0;
    bool revealAhead_ = false;  // its textures are being made ahead
    std::vector<PixelBox> beforeReveal_;
};

}  // namespace engine
