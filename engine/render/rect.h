// Rect: an axis-aligned rectangle (x, y, width, height). Camera viewports use it normalised to
// 0..1 of the screen, from the bottom-left; UI layout uses it in pixels. Content writes it as
// [x, y, width, height].
#pragma once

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

}  // namespace engine
