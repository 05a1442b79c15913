#pragma once

#include "engine/math/quat.h"
#include "engine/math/vector.h"

namespace engine {

// Column-major 4x4 matrix (m[column][row]), as OpenGL takes it.
struct Mat4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Mat4 identity() { return {}; }
    static Mat4 translation(Vec3 t);
    static Mat4 scaling(Vec3 s);
    static Mat4 rotation(const Quat& q);
    static Mat4 trs(Vec3 t, const Quat& r, Vec3 s);
    // Left-handed perspective: camera looks along +z, depth maps to [-1, 1].
    static Mat4 perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane);
    static Mat4 orthographic(float left, float right, float bottom, float top, float nearPlane,
                             float farPlane);

    Mat4 operator*(const Mat4& o) const;
    Vec4 operator*(Vec4 v) const;
    Vec3 transformPoint(Vec3 p) const;   // with perspective divide
    Vec3 transformVector(Vec3 v) const;  // no translation
    Mat4 inverse() const;
    Vec3 translationPart() const { return {m[3][0], m[3][1], m[3][2]}; }
    const float* data() const { return &m[0][0]; }
};

}  // namespace engine
