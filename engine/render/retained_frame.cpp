#include "engine/render/retained_frame.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/render/texture_cache.h"
#include "engine/render/video_output.h"

namespace engine {
namespace {

// How far ahead the comparison looks for a command that moved in the list (a girl added before
// the others, a panel's widgets shown): past it, what lies between counts as changed.
constexpr size_t kLookAhead = 64;
// More separate damaged rectangles than this are cut down by joining the two that the box
// around both grows least (a line of glyphs becomes its line, not a box across the screen)...
constexpr size_t kMaxRectangles = 16;
// ...up to this many joins a frame; past that, a frame that changes that much is drawn as the
// one box around all of its damage, so that its cost stays bounded.
constexpr int kMaxPairJoins = 64;

long long Area(const PixelBox& b) { return (long long)b.w * b.h; }

}  // namespace

RetainedFrame::RetainedFrame(VideoOutput& output) : output_(output) {
    damage_.reserve(kMaxRectangles + 1);  // the most it holds before it is joined into one
}

void RetainedFrame::SetEnabled(bool on) {
    enabled_ = on;
    valid_ = false;
}

void RetainedFrame::Reveal() {
    revealed_ = 0;
    revealedRows_ = 0;
    revealAhead_ = false;
}

bool RetainedFrame::Keeps() const {
    // An accelerated window's back buffer is not kept once shown; the software renderer draws
    // into a surface of its own.
    return enabled_ && (output_.Headless() || std::strcmp(output_.RendererName(), "software") == 0);
}

bool RetainedFrame::Same() const {
    return valid_ && width_ == output_.Width() && height_ == output_.Height() &&
           generation_ == output_.TextureGeneration() && drawnOver_ == output_.DrawnOverCount();
}

DrawList& RetainedFrame::Begin() {
    current_ = 1 - current_;
    std::optional<PixelBox> shown;
    if (Revealing() && !(Keeps() && Same())) revealed_ = -1;  // shown whole at once
    if (Revealing()) {
        // The first frame makes the new screen's textures ahead; the next ones wait for them.
        if (revealAhead_ && output_.Textures().AheadDone(false)) revealed_ = std::min(revealed_ + 1, kRevealBands);
        if (revealed_ < kRevealBands)
            shown = PixelBox{0, 0, output_.Width(), output_.Height() * revealed_ / kRevealBands};
    }
    lists_[current_].Reset(output_.Renderer(), output_.Textures(), output_.Width(), output_.Height(), shown);
    return lists_[current_];
}

void RetainedFrame::Finish() {
    SDL_Renderer* r = output_.Renderer();
    const DrawList& list = lists_[current_];
    const auto& now = list.Commands();
    const PixelBox screen{0, 0, output_.Width(), output_.Height()};
    const bool same = Same();
    damage_.clear();
    pairJoins_ = 0;
    if (same) FindDamage(lists_[1 - current_].Commands(), now);
    else AddDamage(screen);
    if (Revealing() && same) LimitToReveal();
    else GrowForInexact(now, screen);
    // A list that left out what lies below the shown rows is complete as far as the reveal keeps
    // track; if the output changed under it, all of it was drawn, and the reveal ends with the
    // next frame drawn whole.
    const bool complete = !(list.Limited() && !same);
    if (!complete) revealed_ = -1;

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
    if (Revealing() && !revealAhead_) {
        // Nothing of the new screen shows yet: the textures of what it draws are made ahead.
        output_.Textures().StartAheadOffScreen(list.Unshown());
        revealAhead_ = true;
    }
    if (revealed_ == kRevealBands) revealed_ = -1;
    valid_ = Keeps() && complete;
    width_ = screen.w;
    height_ = screen.h;
    generation_ = output_.TextureGeneration();
    drawnOver_ = output_.DrawnOverCount();
}

void RetainedFrame::LimitToReveal() {
    // Where the new screen showed already, what changed.
    const int rows = output_.Height() * revealed_ / kRevealBands;
    const PixelBox before{0, 0, output_.Width(), revealedRows_},
        band{0, revealedRows_, output_.Width(), rows - revealedRows_};
    beforeReveal_.assign(damage_.begin(), damage_.end());
    damage_.clear();
    pairJoins_ = 0;
    PixelBox cut;
    for (const PixelBox& d : beforeReveal_)
        if (Meet(d, before, cut)) AddDamage(cut);
    // A copy that must be drawn whole (scaled or mirrored on the fly) is drawn whole once all of
    // it shows, and cut at the edge until then; it is drawn after the band, over it, so that the
    // band is not joined into a box around them all. Every rectangle is drawn from a command
    // that covers it opaque, so the later one's pixels are those of a whole redraw.
    const auto& now = lists_[current_].Commands();
    const PixelBox shown{0, 0, output_.Width(), rows};
    if (band.h > 0)
        for (const auto& c : now)
            if (PixelBox reach;
                !c.Exact() && Overlap(c.bounds, band) && !Holds(band, c.bounds) && Meet(c.bounds, shown, reach))
                AddDamage(reach);
    GrowForInexact(now, shown);
    if (band.h > 0) damage_.insert(damage_.begin(), band);
    revealedRows_ = rows;
}

void RetainedFrame::FindDamage(const std::vector<DrawList::Command>& before,
                               const std::vector<DrawList::Command>& now) {
    // Pairs equal commands in order; every command left unpaired, on either side, is damage. A
    // pixel outside all of them is touched by the same paired commands in the same order in
    // both frames, so it keeps its colour.
    //
    // Except a command hidden in its own frame by a later one that covers its bounds opaque (the
    // old level under the new level's background, in the frame both are drawn): if that later
    // command is paired, the pixels beneath it are its own and those of the paired commands
    // after it in both frames; if not, it is damage itself, and holds the hidden one's bounds.
    auto find = [](const std::vector<DrawList::Command>& in, size_t from, const DrawList::Command& c) {
        for (size_t k = from; k < in.size() && k < from + kLookAhead; ++k)
            if (in[k] == c) return k;
        return SIZE_MAX;
    };
    CollectCovers(before, coversBefore_);
    CollectCovers(now, coversNow_);
    auto unpaired = [this](const std::vector<DrawList::Command>& in, const std::vector<uint32_t>& covers, size_t at) {
        for (auto k = std::upper_bound(covers.begin(), covers.end(), uint32_t(at)); k != covers.end(); ++k)
            if (Holds(in[*k].bounds, in[at].bounds)) return;
        AddDamage(in[at].bounds);
    };
    auto gone = [&](size_t at) { unpaired(before, coversBefore_, at); };
    auto come = [&](size_t at) { unpaired(now, coversNow_, at); };
    size_t i = 0, j = 0;
    while (i < before.size() && j < now.size()) {
        if (before[i] == now[j]) {
            ++i, ++j;
            continue;
        }
        size_t inNow = find(now, j + 1, before[i]), inBefore = find(before, i + 1, now[j]);
        if (inNow != SIZE_MAX && (inBefore == SIZE_MAX || inNow - j <= inBefore - i)) {
            while (j < inNow) come(j++);
        } else if (inBefore != SIZE_MAX) {
            while (i < inBefore) gone(i++);
        } else {
            gone(i++);
            come(j++);
        }
    }
    while (i < before.size()) gone(i++);
    while (j < now.size()) come(j++);
}

void RetainedFrame::CollectCovers(const std::vector<DrawList::Command>& list, std::vector<uint32_t>& covers) {
    covers.clear();  // keeps its room: grows only for a frame with more than any before
    for (size_t k = 0; k < list.size(); ++k)
        if (list[k].Covers()) covers.push_back(uint32_t(k));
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
    if (damage_.size() <= kMaxRectangles) return;
    if (pairJoins_ >= kMaxPairJoins) {
        PixelBox all = damage_.front();
        for (const PixelBox& d : damage_) all = Join(all, d);
        damage_.assign(1, all);
        return;
    }
    ++pairJoins_;
    size_t a = 0, b = 1;
    long long least = -1;
    for (size_t i = 0; i < damage_.size(); ++i)
        for (size_t j = i + 1; j < damage_.size(); ++j) {
            long long grows = Area(Join(damage_[i], damage_[j])) - Area(damage_[i]) - Area(damage_[j]);
            if (least < 0 || grows < least) least = grows, a = i, b = j;
        }
    PixelBox joined = Join(damage_[a], damage_[b]);
    damage_.erase(damage_.begin() + std::ptrdiff_t(b));
    damage_.erase(damage_.begin() + std::ptrdiff_t(a));
    AddDamage(joined);  // joins what it now overlaps; there is room for it
}

void RetainedFrame::GrowForInexact(const std::vector<DrawList::Command>& now, const PixelBox& within) {
    for (bool grown = true; grown;) {
        grown = false;
        for (const auto& c : now) {
            PixelBox reach;
            if (c.Exact() || !Meet(c.bounds, within, reach)) continue;
            for (const PixelBox& d : damage_)
                if (Overlap(reach, d) && !Holds(d, reach)) {
                    AddDamage(reach);  // joins with d (and any other it reaches)
                    grown = true;
                    break;
                }
        }
    }
}

}  // namespace engine
