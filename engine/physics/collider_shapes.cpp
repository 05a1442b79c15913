/*
 * Turns box, sphere and capsule components into unsigned, already scaled shape descriptions, and
 * registers their fields during static initialisation. The check attached to each registration
 * calls the same shape() with the object's lossy scale, so flatness is judged by the size rules
 * that collision shapes are built from.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/type_registry.h"

namespace engine {
namespace {
Vec3 absolute(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
}  // namespace

ShapeSpec BoxCollider::shape(Vec3 scale) const {
    ShapeSpec s;
    s.kind = ShapeSpec::Kind::Box;
    // Size is the full edge length: size (2, 1, 1) under scale (-1, 3, 1) gives half extents (1,
    // 1.5, 0.5).
    s.halfExtents = absolute(scaleComponents(size, scale)) * 0.5f;
    return s;
}

ShapeSpec SphereCollider::shape(Vec3 scale) const {
    Vec3 a = absolute(scale);
    ShapeSpec s;
    s.kind = ShapeSpec::Kind::Sphere;
    // A sphere stays round under uneven scale, so the largest axis wins: radius 0.5 under (1, 3,
    // 2) gives 1.5.
    s.radius = std::fabs(radius) * std::max({a.x, a.y, a.z});
    return s;
}

ShapeSpec CapsuleCollider::shape(Vec3 scale) const {
    Vec3 a = absolute(scale);
    // Clamping keeps a[axis] in range whatever direction holds.
    int axis = std::clamp(direction, 0, 2);
    // The modulo picks the two axes across the capsule, 2 and 0 for axis 1. Radius 0.5 and height
    // 2 under scale (2, 3, 1) give radius 1 and height 6.
    float across = std::max(a[(axis + 1) % 3], a[(axis + 2) % 3]);
    ShapeSpec s;
    s.kind = ShapeSpec::Kind::Capsule;
    s.axis = axis;
    s.radius = std::fabs(radius) * across;
    s.height = std::fabs(height) * a[axis];
    return s;
}

}  // namespace engine

namespace engine {
namespace {
const auto kMaterial = registerStruct<PhysicsMaterial>("PhysicsMaterial")
                           .field("friction", &PhysicsMaterial::friction)
                           .field("bounciness", &PhysicsMaterial::bounciness);

// A collider flattened to nothing lets every body through it, and a body built on one falls
// through the floor for ever.
std::string flatShapeProblem(const Collider& collider) {
    ShapeSpec s = collider.shape(collider.transform().lossyScale());
    // One zero extent flattens a box. A capsule of height 0 passes, because its radius still
    // leaves a sphere.
    bool flat = s.kind == ShapeSpec::Kind::Box
                    ? s.halfExtents.x == 0 || s.halfExtents.y == 0 || s.halfExtents.z == 0
                    : s.radius == 0;
    return flat ? "no size: a scale of 0 on the object or above it, or a size of 0" : "";
}

template <class T>
TypeBuilder<T> registerCollider() {
    return registerComponent<T>()
        .field("center", &Collider::center)
        .field("isTrigger", &Collider::isTrigger)
        .field("material", &Collider::material)
        .check(flatShapeProblem);
}
const auto kBoxFields =
    registerCollider<BoxCollider>().field("size", &BoxCollider::size, FieldLimit::atLeast(0));
const auto kSphereFields =
    registerCollider<SphereCollider>().field("radius", &SphereCollider::radius, FieldLimit::atLeast(0));
const auto kCapsuleFields = registerCollider<CapsuleCollider>()
                                .field("radius", &CapsuleCollider::radius, FieldLimit::atLeast(0))
                                .field("height", &CapsuleCollider::height, FieldLimit::atLeast(0))
                                .field("direction", &CapsuleCollider::direction);
}  // namespace
}  // namespace engine
