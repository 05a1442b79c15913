#pragma once

#include "engine/math/vector.h"

namespace engine {

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
    Vec3 pointAt(float distance) const { return origin + direction * distance; }
};

// Distance along the ray to the plane through `point` with `normal`; false when parallel or behind.
inline bool intersectPlane(const Ray& ray, Vec3 point, Vec3 normal, float& distance) {
    float denom = dot(normal, ray.direction);
    if (denom > -1e-8f && denom < 1e-8f) return false;
    distance = dot(point - ray.origin, normal) / denom;
    return distance >= 0;
}

}  // namespace engine
