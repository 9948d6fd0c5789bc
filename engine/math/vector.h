// Small value types shared by every layer: 2D/3D vectors, a rotation quaternion and an RGBA colour.
// All arithmetic is in 32-bit floats, which is what the game's authored data and rules are written in.
#pragma once

#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    friend bool operator==(Vec3 a, Vec3 b) = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

inline float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }

// Moves `from` toward `to` by at most `maxStep`, never past it.
inline Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
    Vec3 d = to - from;
    float len = d.Length();
    if (len <= maxStep || len == 0.0f) return to;
    return from + d * (maxStep / len);
}

// A unit quaternion; the identity is the default.
struct Quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    static Quat Identity() { return {}; }
    static Quat FromEulerZ(float degrees) {
        float half = degrees * 3.14159265358979f / 360.0f;
        return {0.0f, 0.0f, std::sin(half), std::cos(half)};
    }
    friend Quat operator*(Quat a, Quat b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    Quat Inverse() const { return {-x, -y, -z, w}; }
    Vec3 Rotate(Vec3 v) const {
        // v' = v + 2w(q x v) + 2 q x (q x v)
        Vec3 q{x, y, z};
        Vec3 t{2.0f * (q.y * v.z - q.z * v.y), 2.0f * (q.z * v.x - q.x * v.z), 2.0f * (q.x * v.y - q.y * v.x)};
        Vec3 c{q.y * t.z - q.z * t.y, q.z * t.x - q.x * t.z, q.x * t.y - q.y * t.x};
        return v + t * w + c;
    }
    friend bool operator==(Quat a, Quat b) = default;
};

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    friend bool operator==(Color a, Color b) = default;
};

}  // namespace engine
