#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A capsule along one local axis; height is end to end, caps included.
class CapsuleCollider : public Collider {
    SUNNY_COMPONENT(CapsuleCollider)
  public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  // 0 x, 1 y, 2 z

    ShapeSpec shape(Vec3 scale) const override;
};

}  // namespace engine
