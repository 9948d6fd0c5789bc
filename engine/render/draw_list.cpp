#include "engine/render/draw_list.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/software_blend.h"
#include "engine/render/texture_cache.h"

namespace engine {
namespace {

bool Whole(float v) { return std::floor(v) == v; }

// The pixels a copy of `w` x `h` at (x, y), turned by `angle` degrees around (cx, cy) from its
// top-left, may touch; false when they are too far apart to count.
bool ReachOf(float x, float y, float w, float h, float angle, float cx, float cy, PixelBox& reach) {
    if (angle == 0.0f) {
        float x0 = std::floor(x), y0 = std::floor(y), x1 = std::ceil(x + w), y1 = std::ceil(y + h);
        if (!(x1 - x0 < 1e8f) || !(y1 - y0 < 1e8f)) return false;
        reach = {int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
        return true;
    }
    // The turned rectangle's box, a pixel wider all round for the rasteriser's rounding.
    float rad = angle * 0.01745329252f, cs = std::cos(rad), sn = std::sin(rad);
    float px = x + cx, py = y + cy;
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    for (float dx : {-cx, w - cx})
        for (float dy : {-cy, h - cy}) {
            float tx = px + dx * cs - dy * sn, ty = py + dx * sn + dy * cs;
            lo[0] = std::min(lo[0], tx), lo[1] = std::min(lo[1], ty);
            hi[0] = std::max(hi[0], tx), hi[1] = std::max(hi[1], ty);
        }
    if (!(hi[0] - lo[0] < 1e8f) || !(hi[1] - lo[1] < 1e8f)) return false;
    reach = {int(std::floor(lo[0])) - 1, int(std::floor(lo[1])) - 1, int(std::ceil(hi[0] - lo[0])) + 3,
             int(std::ceil(hi[1] - lo[1])) + 3};
    return true;
}

}  // namespace

bool DrawList::Command::Covers() const {
    if (picture) return copy.exact && !copy.blend;
    // The software renderer truncates a fill's rectangle: only one on whole pixels fills its bounds.
    return detail::ToByte(color.a) == 255 && Whole(fill.x) && Whole(fill.y) && Whole(fill.width) && Whole(fill.height);
}

DrawList DrawList::Immediate(SDL_Renderer* renderer, TextureCache& textures, int width, int height) {
    DrawList list;
    list.Reset(renderer, textures, width, height);
    list.immediate_ = true;
    return list;
}

void DrawList::Reset(SDL_Renderer* renderer, TextureCache& textures, int width, int height,
                     std::optional<PixelBox> shown) {
    // Grown as push_back grows it, so that a frame only a little larger than the last allocates
    // nothing either.
    if (const size_t need = commands_.size() + headroom_; need > commands_.capacity())
        commands_.reserve(std::max(need, 2 * commands_.capacity()));
    headroom_ = 0;
    commands_.clear();
    unshown_.clear();
    clip_.reset();
    shown_ = shown;
    renderer_ = renderer;
    textures_ = &textures;
    width_ = width;
    height_ = height;
}

void DrawList::SetClip(std::optional<PixelBox> clip) { clip_ = clip; }

void DrawList::Fill(const Rect& rect, Color color) {
    if (detail::ToByte(color.a) == 0 || !(rect.width > 0.0f) || !(rect.height > 0.0f)) return;
    Command c;
    c.fill = rect;
    c.color = color;
    PixelBox reach;
    if (ReachOf(rect.x, rect.y, rect.width, rect.height, 0.0f, 0.0f, 0.0f, reach)) Add(c, reach);
}

void DrawList::Image(const ImageSource& image, const ImageDraw& draw) {
    if (shown_) {
        // Where it lands, give or take the whole pixels it is put on: outside the shown part,
        // neither its texture nor its form is made now.
        PixelBox reach, cut;
        const ImageDraw& d = draw;
        if (!ReachOf(d.dest.x, d.dest.y, d.dest.width, d.dest.height, d.angle, d.center.x, d.center.y, reach)) return;
        if (!Meet(reach, *shown_, cut) || (clip_ && !Meet(cut, *clip_, cut))) {
            if (image.pixels) unshown_.push_back(image.pixels);
            return;
        }
    }
    Rect rect;
    Color color;
    if (detail::ResolveFill(*textures_, image, draw, rect, color)) {
        Fill(rect, color);
        return;
    }
    Command c;
    if (!detail::ResolveImage(*textures_, image, draw, width_, height_, c.copy)) return;
    c.picture = image.pixels;
    const detail::ImageCopy& k = c.copy;
    PixelBox reach;
    if (ReachOf(k.dstX, k.dstY, k.dstW, k.dstH, k.angle, k.centerX, k.centerY, reach)) Add(c, reach);
}

void DrawList::Prepare(const ImageSource& image, const ImageDraw& draw) {
    // The texture first: a form asked for in the frame that makes it would be made at once.
    textures_->Get(image.pixels);
    detail::ImageCopy unused;
    detail::ResolveImage(*textures_, image, draw, width_, height_, unused);
}

bool DrawList::Add(Command& c, PixelBox reach) {
    PixelBox screen{0, 0, width_, height_}, shown;
    if (!Meet(reach, screen, c.bounds) || (shown_ && !Meet(c.bounds, *shown_, shown))) return false;
    if (clip_) {
        c.clipped = true;
        c.clip = *clip_;
        if (!Meet(c.bounds, c.clip, c.bounds)) return false;
    }
    if (immediate_) {
        Issue(renderer_, c, screen);
        return true;
    }
    commands_.push_back(std::move(c));
    return true;
}

void DrawList::Issue(SDL_Renderer* renderer, const Command& c, const PixelBox& within, SDL_Surface* software) {
    PixelBox box = within;
    if (c.clipped && !Meet(c.clip, within, box)) return;
    if (software && (c.picture ? detail::BlendCopy(renderer, software, c.copy, box)
                               : detail::BlendFill(renderer, software, c.fill, c.color, box)))
        return;
    SDL_Rect clip{box.x, box.y, box.w, box.h};
    SDL_RenderSetClipRect(renderer, &clip);
    if (c.picture) detail::IssueCopy(renderer, c.copy);
    else detail::FillRect(renderer, c.fill, c.color);
    SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace engine
