/*
 * Rotations are built from an axis, Euler angles or a view direction, then chained, applied to
 * vectors, compared and blended. Angles are degrees at the interface and radians inside. The
 * formulas expect unit length, and q and -q mean the same turn, which the comparison and the blend
 * both allow for. euler() and eulerAngles() must keep to the same axis order.
 */
#include "engine/math/quat.h"

#include <algorithm>

#include "engine/math/scalar.h"

namespace engine {

// The axis may have any length but zero. 90 degrees about y gives (0, 0.7071, 0, 0.7071).
Quat Quat::angleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.normalized();
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::euler(Vec3 d) {
    // Ry * Rx * Rz: z is applied first.
    return angleAxis(d.y, Vec3::up()) * angleAxis(d.x, Vec3::right()) * angleAxis(d.z, Vec3::forward());
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.lengthSquared() < 1e-12f) return identity();
    // In these axes up x forward is right; swapping the operands would mirror the frame.
    Vec3 r = cross(up, f);
    if (r.lengthSquared() < 1e-12f) r = Vec3::right();  // looking straight along up
    // The cross product is shorter than 1 unless up and forward are perpendicular.
    r = r.normalized();
    Vec3 u = cross(f, r);
    // Columns r, u, f form the rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch takes a component that is not near zero and divides by s, four times that
    // component. No turn at all has trace 3, so s = 4 and w = 1. A half turn about x has trace -1
    // and w = 0, so the next branch finds x = 1 instead.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Vec3 Quat::eulerAngles() const {
    // Matrix elements of R = Ry * Rx * Rz that isolate each angle.
    float m12 = 2 * (y * z - w * x);  // -sin(x)
    float sx = std::clamp(-m12, -1.0f, 1.0f);
    float ax, ay, az;
    // The limit lies about a quarter of a degree short of straight up or down.
    if (std::fabs(sx) < 0.99999f) {
        // atan2 keeps precision near +-90 degrees, where asin does not.
        float m10 = 2 * (x * y + w * z), m11 = 1 - 2 * (x * x + z * z);
        ax = std::atan2(sx, std::sqrt(m10 * m10 + m11 * m11));
        ay = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y));
        az = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));
    } else {
        // Gimbal lock: fold the z turn into y.
        ax = sx > 0 ? kPi / 2 : -kPi / 2;
        // Here only the combined turn can be known: euler(90, 30, 10) reads back as (90, 20, 0).
        ay = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z));
        az = 0;
    }
    return {wrapAngle360(ax * kRadToDeg), wrapAngle360(ay * kRadToDeg), wrapAngle360(az * kRadToDeg)};
}

Quat Quat::normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    return l > 1e-12f ? Quat{x / l, y / l, z / l, w / l} : identity();
}

// The right operand is applied first, as with matrices.
Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Gives q * v * inverse(q) through two cross products; a length other than 1 would distort the
// result.
Vec3 Quat::operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
}

float dot(const Quat& a, const Quat& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

float angleBetween(const Quat& a, const Quat& b) {
    // The absolute value treats q and -q as equal, and the cap keeps rounding from handing acos a
    // value above 1, which gives NaN.
    float d = std::min(std::fabs(dot(a, b)), 1.0f);
    return 2.0f * std::acos(d) * kRadToDeg;
}

Quat slerp(const Quat& a, const Quat& bIn, float t) {
    Quat b = bIn;
    float d = dot(a, b);
    // Negating one end keeps its rotation but makes the blend take the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal ends sin(theta) nears zero, so a straight blend, brought back to unit
    // length, replaces the division.
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
            .normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

}  // namespace engine
