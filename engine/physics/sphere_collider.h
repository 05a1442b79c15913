#pragma once

#include "engine/physics/collider.h"

namespace engine {

// Stays round under non-uniform scale: the largest scale axis sets the radius.
class SphereCollider : public Collider {
    SUNNY_COMPONENT(SphereCollider)
  public:
    float radius = 0.5f;

    ShapeSpec shape(Vec3 scale) const override;
};

}  // namespace engine
