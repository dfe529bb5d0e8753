/*
 * Implements the rotation and matrix arithmetic behind the small value types. Angles enter in
 * degrees, become quaternions through the axis-angle form, and are read back by the inverse
 * formulas. A translation, a rotation and a scale combine into a column-major matrix, which the
 * transform and inverse functions read as affine: they ignore the bottom row. Rotation code
 * expects unit quaternions and does not normalise them itself.
 */
#include "engine/core/math.h"

#include <algorithm>

namespace engine {

// The right-hand rotation is applied first: (a * b).rotate(v) equals a.rotate(b.rotate(v)).
Quat Quat::operator*(const Quat& o) const
{
    return {
        w * o.x + x * o.w + y * o.z - z * o.y,
        w * o.y - x * o.z + y * o.w + z * o.x,
        w * o.z + x * o.y - y * o.x + z * o.w,
        w * o.w - x * o.x - y * o.y - z * o.z,
    };
}

// Gives q * v * inverse(q) with two cross products; it holds for unit length only. For 90 degrees
// about z and v = (1, 0, 0), t is (0, 1.414, 0), t * w adds (0, 1, 0) and the last cross product
// adds (-1, 0, 0), which leaves (0, 1, 0).
Vec3 Quat::rotate(Vec3 v) const
{
    Vec3 u{x, y, z};
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
}

Quat Quat::normalized() const
{
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n == 0)
        return {};
    return {x / n, y / n, z / n, w / n};
}

// The axis may have any length; a zero axis gives the identity. 90 degrees about (0, 0, 2) uses
// the half angle 45 and yields (0, 0, 0.707, 0.707).
Quat Quat::from_axis_angle(Vec3 axis, float degrees)
{
    float len = axis.length();
    if (len == 0)
        return {};
    Vec3 a = axis / len;
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {a.x * s, a.y * s, a.z * s, std::cos(half)};
}

Quat Quat::from_euler(Vec3 d)
{
    Quat qx = from_axis_angle({1, 0, 0}, d.x);
    Quat qy = from_axis_angle({0, 1, 0}, d.y);
    Quat qz = from_axis_angle({0, 0, 1}, d.z);
    return qy * qx * qz;
}

static float wrap_degrees(float a)
{
    // fmod keeps the sign of its input: -90 stays -90 and is lifted to 270, while 725 becomes 5.
    a = std::fmod(a, 360.0f);
    if (a < 0)
        a += 360.0f;
    // Values a hair below 360 read as 0 so that a full turn compares equal to none.
    if (a >= 360.0f - 1e-4f)
        a = 0;
    return a;
}

Vec3 Quat::to_euler() const
{
    // Inverse of from_euler (y * x * z order).
    float sinx = 2.0f * (w * x - y * z);
    // Rounding can push the sine just past 1, where asin would return NaN.
    sinx = std::clamp(sinx, -1.0f, 1.0f);
    float ex = std::asin(sinx);
    float ey;
    float ez;
    if (std::abs(sinx) > 0.99999f) {
        // Gimbal lock: put the whole remaining turn on y.
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
        ez = 0;
    } else {
        // asin limits x to -90..90 before wrapping, so the angles can differ from those put in
        // while the rotation is the same: (100, 0, 0) reads back as (80, 180, 180).
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    }
    return {wrap_degrees(ex * kRadToDeg), wrap_degrees(ey * kRadToDeg), wrap_degrees(ez * kRadToDeg)};
}

float angle_between(const Quat& a, const Quat& b)
{
    // q and -q are the same rotation, so the sign of the dot product is dropped; without that,
    // equal rotations could read as 360 degrees apart.
    float d = std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    d = std::min(d, 1.0f);
    return 2.0f * std::acos(d) * kRadToDeg;
}

Mat4 Mat4::operator*(const Mat4& o) const
{
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            // Element (row, column) sits at m[column * 4 + row]. The product applies `o` first,
            // then this matrix.
            for (int k = 0; k < 4; ++k)
                s += m[k * 4 + row] * o.m[c * 4 + k];
            r.m[c * 4 + row] = s;
        }
    }
    return r;
}

Vec3 Mat4::transform_point(Vec3 p) const
{
    return {
        m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
        m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
        m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14],
    };
}

Vec3 Mat4::transform_vector(Vec3 v) const
{
    return {
        m[0] * v.x + m[4] * v.y + m[8] * v.z,
        m[1] * v.x + m[5] * v.y + m[9] * v.z,
        m[2] * v.x + m[6] * v.y + m[10] * v.z,
    };
}

Mat4 Mat4::inverse() const
{
    // Affine inverse: invert the 3x3 part, then the translation.
    const float a = m[0], b = m[4], c = m[8];
    const float d = m[1], e = m[5], f = m[9];
    const float g = m[2], h = m[6], i = m[10];
    float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    Mat4 r;
    // The determinant carries the product of the scales, so the test is on volume: a scale of
    // 0.00005 on all three axes gives 1.25e-13 and counts as collapsed.
    if (std::abs(det) < 1e-12f) {
        // A zero scale collapses the space; nothing maps back, so return a pure translation.
        r.m[12] = -m[12];
        r.m[13] = -m[13];
        r.m[14] = -m[14];
        return r;
    }
    float inv = 1.0f / det;
    r.m[0] = (e * i - f * h) * inv;
    r.m[4] = (c * h - b * i) * inv;
    r.m[8] = (b * f - c * e) * inv;
    r.m[1] = (f * g - d * i) * inv;
    r.m[5] = (a * i - c * g) * inv;
    r.m[9] = (c * d - a * f) * inv;
    r.m[2] = (d * h - e * g) * inv;
    r.m[6] = (b * g - a * h) * inv;
    r.m[10] = (a * e - b * d) * inv;
    // Needs the nine elements above already in place, as it runs the old translation through them.
    // With scale 2 and translation (4, 0, 0) the inverse has scale 0.5 and translation (-2, 0, 0).
    Vec3 t = r.transform_vector({m[12], m[13], m[14]});
    r.m[12] = -t.x;
    r.m[13] = -t.y;
    r.m[14] = -t.z;
    return r;
}

Mat4 Mat4::trs(Vec3 t, const Quat& q, Vec3 s)
{
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Mat4 r;
    // Each column is a rotated axis times its own scale, so a point is scaled first, then rotated,
    // then moved.
    r.m[0] = (1 - 2 * (yy + zz)) * s.x;
    r.m[1] = (2 * (xy + wz)) * s.x;
    r.m[2] = (2 * (xz - wy)) * s.x;
    r.m[3] = 0;
    r.m[4] = (2 * (xy - wz)) * s.y;
    r.m[5] = (1 - 2 * (xx + zz)) * s.y;
    r.m[6] = (2 * (yz + wx)) * s.y;
    r.m[7] = 0;
    r.m[8] = (2 * (xz + wy)) * s.z;
    r.m[9] = (2 * (yz - wx)) * s.z;
    r.m[10] = (1 - 2 * (xx + yy)) * s.z;
    r.m[11] = 0;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    r.m[15] = 1;
    return r;
}

} // namespace engine
