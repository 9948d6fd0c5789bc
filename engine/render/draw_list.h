// DrawList: one frame's drawing as a list of commands — rectangle fills and image copies, each
// with the clip it is drawn under — in the order they are drawn. The world's cameras and the
// canvases add to it; the render system owns the list (in a RetainedFrame) and draws it.
//
// - Image copies are resolved as they are added (the texture chosen and made, the form decided),
//   so a command holds exactly what the renderer is given, and two equal commands draw equal
//   pixels. A command also holds the picture it came from, so the picture, and so its address,
//   lives as long as the command: a new picture can never pass for an old one.
// - Each command knows the pixels it can touch (its bounds: its rectangle, rotated where it
//   turns, cut by its clip and the screen).
// - An immediate list draws every command as it is added instead of keeping it (drawing outside
//   the render system's frame, as tests do).
// - A list may be told which part of the screen this frame shows of it (a screen being revealed,
//   retained_frame.h): a command wholly outside that part is left out before anything is made
//   for it, and its picture is noted (Unshown), so that its texture can be made ahead instead.
// Adding does not allocate once the list has held as many commands before. Main thread only.
#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/draw.h"

struct SDL_Surface;

namespace engine {

class DrawList {
public:
    struct Command {
        std::shared_ptr<const PixelSource> picture;  // null for a fill
        detail::ImageCopy copy;                      // an image copy
        Rect fill;                                   // a fill (picture null)
        Color color;                                 // the fill's colour
        bool clipped = false;
        PixelBox clip{};
        PixelBox bounds{};  // the pixels it may touch; never empty
        // Drawing it opaque replaces every pixel of its bounds.
        bool Covers() const;
        // Cutting it with a narrower clip keeps the pixels inside as they were.
        bool Exact() const { return !picture || copy.exact; }
        friend bool operator==(const Command&, const Command&) = default;
    };

    DrawList() = default;
    // A list that draws each command at once on `renderer`.
    static DrawList Immediate(SDL_Renderer* renderer, TextureCache& textures, int width, int height);

    // Starts a new frame of `width` x `height` pixels on `renderer`: forgets the commands, the
    // clip is off. With `shown`, only commands that reach that part of the screen are kept.
    void Reset(SDL_Renderer* renderer, TextureCache& textures, int width, int height,
               std::optional<PixelBox> shown = std::nullopt);
    // The clip for the commands added next (none: the whole screen).
    void SetClip(std::optional<PixelBox> clip);
    // A fill (opaque colours replace, others blend), as detail::FillRect draws it.
    void Fill(const Rect& rect, Color color);
    // An image, as detail::ResolveImage resolves it; a picture of one colour becomes a fill
    // (detail::ResolveFill).
    void Image(const ImageSource& image, const ImageDraw& draw);
    // Readies an image to be drawn later without drawing it: its picture's texture is made and
    // the form it would be drawn in noted (not made: it is made if it is asked for again), so
    // that the texture cache knows both before the frame that first draws the image.
    void Prepare(const ImageSource& image, const ImageDraw& draw);
    // Later frames may hold `more` commands than this one (a text readied for a longer line than
    // it shows): the next Reset keeps room for them.
    void AllowFor(size_t more) { headroom_ = std::max(headroom_, more); }

    const std::vector<Command>& Commands() const { return commands_; }
    // Whether the list keeps only what reaches a shown part (Reset's `shown`).
    bool Limited() const { return shown_.has_value(); }
    // The pictures of the images left out so far this frame (a picture may be named twice).
    const std::vector<std::shared_ptr<const PixelSource>>& Unshown() const { return unshown_; }
    // Draws one command cut by `within` (on top of its own clip). `software`, where given, is the
    // surface `renderer` draws into in software: blended fills and plain blended copies are then
    // written into it by our own loops (software_blend.h), with the same pixels.
    static void Issue(SDL_Renderer* renderer, const Command& command, const PixelBox& within,
                      SDL_Surface* software = nullptr);

private:
    bool Add(Command& command, PixelBox reach);

    SDL_Renderer* renderer_ = nullptr;
    TextureCache* textures_ = nullptr;
    int width_ = 0, height_ = 0;
    bool immediate_ = false;
    std::optional<PixelBox> clip_;
    std::optional<PixelBox> shown_;
    std::vector<Command> commands_;
    std::vector<std::shared_ptr<const PixelSource>> unshown_;
    size_t headroom_ = 0;
};

}  // namespace engine
