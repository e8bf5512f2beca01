/*
 * Small value types for positions, scales and colours, whose arithmetic works component by
 * component and returns new values. Equality compares the floats exactly, with no tolerance, so
 * results reached by different calculations may differ.
 */
#pragma once
#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vec3 operator*(float s, Vec3 a) { return a * s; }
    friend bool operator==(Vec3 a, Vec3 b) = default;
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Zero vector stays zero, as a game engine's normalise does.
    Vec3 Normalized() const {
        float m = Magnitude();
        // Lengths up to 1e-5 count as zero, which also avoids dividing by a vanishing number. For
        // example, {3, 0, 4} has length 5 and gives {0.6, 0, 0.8}.
        return m > 1e-5f ? Vec3{x / m, y / m, z / m} : Vec3{};
    }
    static constexpr Vec3 Left() { return {-1, 0, 0}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Down() { return {0, -1, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
};

// Linear RGBA in 0..1.
struct Color {
    // The default is opaque white; nothing here clamps the channels to their range.
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color a, Color b) = default;
};

}  // namespace engine
