#pragma once

#include "engine/math/vector.h"

namespace engine {

// Unit quaternion for rotations. Euler angles are degrees, applied Z, then X, then Y.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quat identity() { return {}; }
    static Quat angleAxis(float degrees, Vec3 axis);
    static Quat euler(Vec3 degrees);
    static Quat euler(float x, float y, float z) { return euler(Vec3{x, y, z}); }
    // Rotation whose forward (+z) looks along `forward` with `up` kept as near as possible.
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());

    // Euler angles in degrees, each in [0, 360).
    Vec3 eulerAngles() const;
    Quat inverse() const { return {-x, -y, -z, w}; }
    Quat normalized() const;

    Quat operator*(const Quat& o) const;
    Vec3 operator*(Vec3 v) const;
    bool operator==(const Quat&) const = default;
};

float dot(const Quat& a, const Quat& b);
// Angle in degrees between two rotations.
float angleBetween(const Quat& a, const Quat& b);
Quat slerp(const Quat& a, const Quat& b, float t);

}  // namespace engine
