/*
 * A collider with a size per axis that supplies its shape for a given scale.
 */
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
    SUNNY_COMPONENT(BoxCollider)
  public:
    Vec3 size{1, 1, 1};

    ShapeSpec shape(Vec3 scale) const override;
};

}  // namespace engine
