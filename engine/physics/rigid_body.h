#pragma once

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace engine {

struct BodyBinding;

enum class ForceMode {
    Force,           // dv = F / m * fixed step
    Impulse,         // dv = J / m
    VelocityChange,  // dv = v
    Acceleration,    // dv = a * fixed step
};

// Makes its object (meant to be a root) move under physics, together with the colliders on
// it and on its descendants. A kinematic body follows its transform and pushes others.
// Forces are collected and applied at the next fixed step.
class RigidBody : public Component {
    SUNNY_COMPONENT(RigidBody)
  public:
    float mass = 1;
    bool isKinematic = false;
    bool useGravity = true;
    float drag = 0;
    float angularDrag = 0.05f;
    bool freezeRotation = false;

    Vec3 velocity() const { return m_velocity; }
    void setVelocity(Vec3 velocity);
    // Radians per second about each world axis.
    Vec3 angularVelocity() const { return m_angularVelocity; }
    void setAngularVelocity(Vec3 radiansPerSecond);
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);

    bool isSleeping() const;
    void wakeUp();

  protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldState;
    BodyBinding* m_binding = nullptr;
    Vec3 m_velocity;
    Vec3 m_angularVelocity;
    Vec3 m_pendingVelocityChange;
};

}  // namespace engine
