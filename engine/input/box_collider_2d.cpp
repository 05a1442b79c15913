#include "engine/input/box_collider_2d.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/type_registry.h"

namespace engine {
namespace {

class LiveBoxColliders : public Service {
  public:
    explicit LiveBoxColliders(Runtime&) { colliders.reserve(256); }
    std::vector<BoxCollider2D*> colliders;
};

// Below this the box's axes are parallel to the ray or collapsed, and the solve is meaningless.
constexpr float kDegenerate = 1e-12f;

}  // namespace

bool BoxCollider2D::raycast(const Ray& ray, RayHit& hit) const {
    // Solve origin + t*dir = centre + a*axisX + b*axisY, with the axes of the local XY plane in
    // world units: no matrix inverse, and a zero scale simply misses.
    const Mat4& world = transform().localToWorld();
    Vec3 centre = world.transformPoint({offset.x, offset.y, 0});
    Vec3 axisX = world.transformVector({1, 0, 0});
    Vec3 axisY = world.transformVector({0, 1, 0});
    Vec3 normal = cross(axisX, axisY);
    float det = -dot(normal, ray.direction);
    if (std::fabs(det) < kDegenerate) return false;
    Vec3 rel = ray.origin - centre;
    float t = dot(normal, rel) / det;
    if (!(t >= 0)) return false;
    Vec3 onPlane = rel + ray.direction * t;
    // Local coordinates on the plane, through the cross products of the (possibly skewed) axes.
    float a = dot(cross(onPlane, axisY), normal) / dot(normal, normal);
    float b = dot(cross(axisX, onPlane), normal) / dot(normal, normal);
    if (std::fabs(a) > size.x * 0.5f || std::fabs(b) > size.y * 0.5f) return false;
    hit.distance = t;
    hit.worldPoint = ray.origin + ray.direction * t;
    hit.worldCentre = centre;
    return true;
}

const std::vector<BoxCollider2D*>& BoxCollider2D::live(Runtime& runtime) {
    return runtime.service<LiveBoxColliders>().colliders;
}

void BoxCollider2D::onEnable() {
    runtime().service<LiveBoxColliders>().colliders.push_back(this);
}

void BoxCollider2D::onDisable() {
    auto& list = runtime().service<LiveBoxColliders>().colliders;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace engine

namespace engine {
namespace {
const auto kBoxCollider2DFields = registerComponent<BoxCollider2D>()
                                      .field("size", &BoxCollider2D::size)
                                      .field("offset", &BoxCollider2D::offset);
}  // namespace
}  // namespace engine
