/*
 * Defines plain values that are copied freely and own nothing. Vectors start at zero, while
 * quaternions and matrices start as the identity, so a default-made transform changes nothing. The
 * short arithmetic stays inline here, much of it usable in constant expressions, and the longer
 * rotation and matrix work is only declared. Nothing checks its input for zero divisors or ranges
 * unless the function itself says so.
 */
#pragma once
// Small value types of the engine: 2D/3D vectors, quaternions, 4x4 affine matrices and colours.
// Coordinates are y-up: screen pixel (0, 0) is the bottom-left corner.

#include <cmath>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // A zero divisor is not caught: with IEEE floats the result holds infinities or NaN.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    // Compares exactly, without a tolerance, so two results that differ only by rounding are
    // unequal.
    constexpr bool operator==(const Vec2&) const = default;
    // Component-wise product.
    constexpr Vec2 scaled(Vec2 o) const { return {x * o.x, y * o.y}; }
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Explicit, so a Vec2 does not turn into a Vec3 unnoticed in a call.
    constexpr explicit Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec3 scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    constexpr Vec2 xy() const { return {x, y}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }

    static constexpr Vec3 one() { return {1, 1, 1}; }
};

constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Order matters, since swapping the arguments flips the sign: x cross y is +z, and y cross x is
// -z.
constexpr Vec3 cross(Vec3 a, Vec3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// `t` is not clamped, so values outside 0..1 extrapolate: lerp(0, 10, 1.5) is 15.
constexpr float lerp(float a, float b, float t) { return a + (b - a) * t; }
constexpr Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

// Unit quaternion for rotations. Euler angles are in degrees and applied z, then x, then y.
struct Quat {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    // Compares components, not rotations: q and -q turn a vector alike yet are unequal here.
    // angle_between sees them as 0 degrees apart.
    constexpr bool operator==(const Quat&) const = default;
    Quat operator*(const Quat& o) const;
    Vec3 rotate(Vec3 v) const;
    // The conjugate, which is the inverse only at unit length. Normalise first if products have
    // let the length drift.
    Quat inverse() const { return {-x, -y, -z, w}; }
    Quat normalized() const;

    static Quat identity() { return {}; }
    static Quat from_axis_angle(Vec3 axis, float degrees);
    static Quat from_euler(Vec3 degrees);
    // Angles in [0, 360), as an engine inspector would show them.
    Vec3 to_euler() const;
};

// Smallest angle between two rotations, in degrees.
float angle_between(const Quat& a, const Quat& b);

// Column-major 4x4 matrix used for affine transforms.
struct Mat4 {
    // Each group of four is a column, and the translation sits in elements 12 to 14. A default
    // matrix is the identity, which the inverse relies on for its bottom row.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    Mat4 operator*(const Mat4& o) const;
    Vec3 transform_point(Vec3 p) const;
    // For directions and offsets: leaves out the translation that transform_point adds.
    Vec3 transform_vector(Vec3 v) const;
    Mat4 inverse() const;
    Vec3 translation() const { return {m[12], m[13], m[14]}; }

    // The rotation must be of unit length; otherwise its length leaks into the scale.
    static Mat4 trs(Vec3 t, const Quat& r, Vec3 s);
};

// RGBA with float components. Components above 1 are kept (they brighten when drawn clamped).
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    constexpr bool operator==(const Color&) const = default;
    constexpr Color with_alpha(float alpha) const { return {r, g, b, alpha}; }

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    // Black with zero alpha, so blending from it also blends the colour: halfway to white is (0.5,
    // 0.5, 0.5, 0.5), not white at half alpha.
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

// Blends the four components independently; colour is not weighted by alpha, and `t` is not
// clamped.
constexpr Color lerp(Color a, Color b, float t)
{
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

} // namespace engine
