#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/math/ray.h"
#include "engine/math/vector.h"

namespace engine {

// A touch area: a box in its object's local XY plane (local z = 0), placed by the object's
// world matrix. Touch raycasters pick it; it plays no part in physics.
class BoxCollider2D : public Component {
    SUNNY_COMPONENT(BoxCollider2D)
  public:
    Vec2 size{1, 1};  // local units
    Vec2 offset;      // of the box centre, local units

    struct RayHit {
        float distance = 0;  // along the ray
        Vec3 worldPoint;
        Vec3 worldCentre;  // of the box
    };
    // Where the ray meets the box; false when it misses, runs along the plane, meets it
    // behind its origin, or the box is squashed flat by a zero scale.
    bool raycast(const Ray& ray, RayHit& hit) const;

    // Active and enabled colliders of a runtime, in the order they were enabled.
    static const std::vector<BoxCollider2D*>& live(Runtime& runtime);

  protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
