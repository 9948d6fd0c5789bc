#include "engine/render/retained_frame.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/render/video_output.h"

namespace engine {
namespace {

// How far ahead the comparison looks for a command that moved in the list (a girl added before
// the others, a panel's widgets shown): past it, what lies between counts as changed.
constexpr size_t kLookAhead = 64;
// More separate damaged rectangles than this are drawn as the one box around them all.
constexpr size_t kMaxRectangles = 16;

}  // namespace

RetainedFrame::RetainedFrame(VideoOutput& output) : output_(output) {
    damage_.reserve(kMaxRectangles + 1);  // the most it holds before it is joined into one
}

void RetainedFrame::SetEnabled(bool on) {
    enabled_ = on;
    valid_ = false;
}

DrawList& RetainedFrame::Begin() {
    current_ = 1 - current_;
    lists_[current_].Reset(output_.Renderer(), output_.Textures(), output_.Width(), output_.Height());
    return lists_[current_];
}

void RetainedFrame::Finish() {
    SDL_Renderer* r = output_.Renderer();
    const auto& now = lists_[current_].Commands();
    const PixelBox screen{0, 0, output_.Width(), output_.Height()};
    // The output shows the last frame still unless it was resized, lost its textures, was drawn
    // over, or forgets its pixels once shown (an accelerated window's back buffer; the software
    // renderer draws into a surface of its own).
    bool keeps = output_.Headless() || std::strcmp(output_.RendererName(), "software") == 0;
    bool same = valid_ && width_ == screen.w && height_ == screen.h && generation_ == output_.TextureGeneration() &&
                drawnOver_ == output_.DrawnOverCount();
    damage_.clear();
    if (same) FindDamage(lists_[1 - current_].Commands(), now);
    else AddDamage(screen);
    GrowForInexact(now);

    redrawn_ = 0;
    SDL_Surface* software = output_.SoftwareTarget();
    for (const PixelBox& d : damage_) {
        redrawn_ += (long long)d.w * d.h;
        // What lies below the last command that covers the rectangle opaque cannot show.
        size_t from = now.size();
        while (from > 0 && !(now[from - 1].Covers() && Holds(now[from - 1].bounds, d))) --from;
        if (from > 0) --from;
        for (size_t i = from; i < now.size(); ++i)
            if (Overlap(now[i].bounds, d)) DrawList::Issue(r, now[i], d, software);
    }
    valid_ = enabled_ && keeps;
    width_ = screen.w;
    height_ = screen.h;
    generation_ = output_.TextureGeneration();
    drawnOver_ = output_.DrawnOverCount();
}

void RetainedFrame::FindDamage(const std::vector<DrawList::Command>& before,
                               const std::vector<DrawList::Command>& now) {
    // Pairs equal commands in order; every command left unpaired, on either side, is damage. A
    // pixel outside all of them is touched by the same paired commands in the same order in
    // both frames, so it keeps its colour.
    auto find = [](const std::vector<DrawList::Command>& in, size_t from, const DrawList::Command& c) {
        for (size_t k = from; k < in.size() && k < from + kLookAhead; ++k)
            if (in[k] == c) return k;
        return SIZE_MAX;
    };
    size_t i = 0, j = 0;
    while (i < before.size() && j < now.size()) {
        if (before[i] == now[j]) {
            ++i, ++j;
            continue;
        }
        size_t inNow = find(now, j + 1, before[i]), inBefore = find(before, i + 1, now[j]);
        if (inNow != SIZE_MAX && (inBefore == SIZE_MAX || inNow - j <= inBefore - i)) {
            while (j < inNow) AddDamage(now[j++].bounds);
        } else if (inBefore != SIZE_MAX) {
            while (i < inBefore) AddDamage(before[i++].bounds);
        } else {
            AddDamage(before[i++].bounds);
            AddDamage(now[j++].bounds);
        }
    }
    while (i < before.size()) AddDamage(before[i++].bounds);
    while (j < now.size()) AddDamage(now[j++].bounds);
}

void RetainedFrame::AddDamage(PixelBox rect) {
    if (rect.w <= 0 || rect.h <= 0) return;  // commands' bounds lie on the screen already
    // Overlapping rectangles become one, so no pixel is drawn twice.
    for (size_t k = 0; k < damage_.size();) {
        if (Overlap(damage_[k], rect)) {
            rect = Join(rect, damage_[k]);
            damage_.erase(damage_.begin() + std::ptrdiff_t(k));
            k = 0;
        } else {
            ++k;
        }
    }
    damage_.push_back(rect);
    if (damage_.size() > kMaxRectangles) {
        PixelBox all = damage_.front();
        for (const PixelBox& d : damage_) all = Join(all, d);
        damage_.assign(1, all);
    }
}

void RetainedFrame::GrowForInexact(const std::vector<DrawList::Command>& now) {
    for (bool grown = true; grown;) {
        grown = false;
        for (const auto& c : now) {
            if (c.Exact()) continue;
            for (const PixelBox& d : damage_)
                if (Overlap(c.bounds, d) && !Holds(d, c.bounds)) {
                    AddDamage(c.bounds);  // joins with d (and any other it reaches)
                    grown = true;
                    break;
                }
        }
    }
}

}  // namespace engine
