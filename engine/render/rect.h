// Rect: an axis-aligned rectangle (x, y, width, height). Camera viewports use it normalised to
// 0..1 of the screen, from the bottom-left; UI layout uses it in pixels. Content writes it as
// [x, y, width, height].
// PixelBox: a rectangle of whole pixels from the top-left of a target, as drawing cuts, clips
// and compares what it draws; with the few operations drawing needs on it.
#pragma once

#include <algorithm>

#include "engine/reflect/field_codec.h"

namespace engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    friend bool operator==(Rect a, Rect b) = default;
};

template <>
struct FieldCodec<Rect> : detail::FloatArrayCodec<Rect, 4> {};

struct PixelBox {
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// The pixels two boxes share, into `out`; false (out untouched) when they share none, as when
// either box is empty.
inline bool Meet(const PixelBox& a, const PixelBox& b, PixelBox& out) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return false;
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}
inline bool Overlap(const PixelBox& a, const PixelBox& b) {
    PixelBox shared;
    return Meet(a, b, shared);
}
// Every pixel of `inner` is one of `outer`.
inline bool Holds(const PixelBox& outer, const PixelBox& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}
// The smallest box holding both.
inline PixelBox Join(const PixelBox& a, const PixelBox& b) {
    const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(a.x + a.w, b.x + b.w) - x, std::max(a.y + a.h, b.y + b.h) - y};
}

}  // namespace engine
