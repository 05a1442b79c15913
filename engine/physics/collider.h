#pragma once

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace engine {

class RigidBody;
struct ColliderBinding;

// How a surface grips and bounces. Two touching colliders use the average of each value.
struct PhysicsMaterial {
    float friction = 0.6f;
    float bounciness = 0.0f;
    bool operator==(const PhysicsMaterial&) const = default;
};

// A collision shape in the collider's own space with its scale already applied.
struct ShapeSpec {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vec3 halfExtents;  // box
    float radius = 0;  // sphere, capsule
    float height = 0;  // capsule, end to end
    int axis = 1;      // capsule: 0 x, 1 y, 2 z
    bool operator==(const ShapeSpec&) const = default;
};

// Base of the shape components. Colliders on a rigid body's object or on its descendants
// (without a body of their own) move with that body; others are static. Every field may be
// changed at any time: the world picks the change up before its next step.
class Collider : public Component {
  public:
    Vec3 center;
    bool isTrigger = false;
    PhysicsMaterial material;

    // The body this collider moves with, or null when static.
    RigidBody* attachedRigidBody() const;
    virtual ShapeSpec shape(Vec3 scale) const = 0;

  protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldState;
    ColliderBinding* m_binding = nullptr;
};

}  // namespace engine
