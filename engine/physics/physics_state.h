// Internal: the Bullet side of the physics world. Not included by physics.h.
#pragma once

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <compare>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/tracked.h"
#include "engine/math/quat.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine {

struct BodyBinding;
struct PhysicsWorldState;

inline btVector3 toBullet(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion toBullet(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 fromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat fromBullet(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
    bool operator==(const Pose&) const = default;
};

// What a Bullet collision object stands for (its user pointer). Broadphase filtering,
// ray casts and trigger checks read it.
struct ObjectInfo {
    BodyBinding* body = nullptr;                 // the body it moves with, if any
    struct ColliderBinding* collider = nullptr;  // set for single-collider objects
    uint32_t layers = 0;                         // layers of the colliders it carries
    bool trigger = false;
};

struct ColliderBinding {
    Collider* collider = nullptr;
    PhysicsWorldState* world = nullptr;
    BodyBinding* body = nullptr;
    std::unique_ptr<btConvexShape> shape;  // null until first built
    ShapeSpec builtShape;
    bool builtTrigger = false;
    int layer = 0;
    Pose pose;  // relative to the body, or in the world when static
    // Static and trigger colliders are objects of their own; solid body colliders are
    // children of the body's compound. Kept while the collider is switched off.
    std::unique_ptr<btCollisionObject> object;
    ObjectInfo info;
    int childIndex = -1;
};

struct BodySettings {
    float mass = 1;
    bool isKinematic = false;
    bool useGravity = true;
    float drag = 0;
    float angularDrag = 0;
    bool freezeRotation = false;
    bool operator==(const BodySettings&) const = default;
};

struct BodyBinding {
    RigidBody* body = nullptr;
    std::unique_ptr<btRigidBody> rigid;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderBinding*> children;  // in compound order
    BodySettings settings;
    Pose pose;  // last pose taken from or written to the transform
    ObjectInfo info;
    bool inWorld = false;
    bool compoundDirty = false;
};

// Zero, negative or NaN masses would blow up velocities; the body gets a tiny mass instead.
inline constexpr float kMinimumMass = 1e-4f;
inline float usableMass(float mass) {
    return mass > kMinimumMass ? mass : kMinimumMass;
}

class PhysicsDispatcher : public btCollisionDispatcher {
  public:
    using btCollisionDispatcher::btCollisionDispatcher;
    // Triggers never make contacts; their overlaps are tested after the step.
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
};

struct LayerFilter : btOverlapFilterCallback {
    const PhysicsWorldState* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// The two colliders' creation orders, older first: pairs sort the same on every run,
// whatever slots or addresses the colliders got.
struct OverlapKey {
    uint64_t first = 0, second = 0;
    auto operator<=>(const OverlapKey&) const = default;
};

struct TriggerOverlap {
    OverlapKey key;
    Weak<Collider> a, b;
    // Which sides heard the enter; only they hear the exit.
    bool toldA = false, toldB = false;
};

struct TriggerEvent {
    bool enter = false;
    TriggerOverlap overlap;
};

struct PhysicsWorldState {
    PhysicsWorldState();
    ~PhysicsWorldState();

    btDefaultCollisionConfiguration configuration;
    PhysicsDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    LayerFilter filter;
    float fixedDelta = 0.02f;

    std::array<uint32_t, 32> collidesWith;                    // row per layer
    std::vector<std::unique_ptr<ColliderBinding>> colliders;  // in the world, in the order they came
    std::vector<std::unique_ptr<BodyBinding>> bodies;
    // Switched off, out of the world but keeping their Bullet objects: a character parked on the
    // dock and pulled out again builds nothing.
    std::vector<std::unique_ptr<ColliderBinding>> parkedColliders;
    std::vector<std::unique_ptr<BodyBinding>> parkedBodies;

    int triggerCount = 0;  // trigger colliders in the world
    // Bounds in the broadphase still enclose the poses from before the last step; ray casts
    // bring them up to date first. Updating them after every step would cost as much again
    // as Bullet's own update in the step.
    bool boundsStale = false;

    std::vector<TriggerOverlap> overlaps;  // sorted by key
    std::vector<TriggerOverlap> found;
    std::vector<TriggerEvent> events;
    std::vector<TriggerOverlap> ended;  // of colliders switched off, while their exits are told

    // Any layer in `a` collides with any layer in `b`.
    bool layerSetsCollide(uint32_t a, uint32_t b) const;

    // Object membership.
    void addObject(btCollisionObject& object);
    void removeObject(btCollisionObject& object);
    void refilter(btCollisionObject& object);
    void wakeTouching(btCollisionObject& object);
    void addBodyToWorld(BodyBinding& body);
    void removeBodyFromWorld(BodyBinding& body);

    // Colliders and bodies.
    BodyBinding* findOwner(const Collider& collider) const;
    void buildCollider(ColliderBinding& binding);
    void releaseCollider(ColliderBinding& binding);
    void rebuildCompound(BodyBinding& body);
    void applySettings(BodyBinding& body);
    void reassignColliders();
    void rebuildDirtyCompounds();
    void refilterAll();

    // Each step.
    void takeOverChanges();
    void syncCollider(ColliderBinding& binding, bool& compoundChanged);
    void takeBodyPose(BodyBinding& body);
    void writeBodyPoses();
    void placeAttachedObjects();
    void refreshBounds();

    // Triggers.
    void findOverlaps();
    void collectTriggerEvents();
    void deliverTriggerEvents();
    void deliverEnter(OverlapKey key);
    TriggerOverlap* currentOverlap(OverlapKey key);
    void endOverlapsOf(const Collider& collider);
};

// Convex shape for a description; the caller owns it.
std::unique_ptr<btConvexShape> makeShape(const ShapeSpec& form);
// Pose of `object` relative to `frame` (world when null), scale included; `center` is in
// the object's own space.
Pose poseIn(const class SceneObject& object, const class SceneObject* frame, Vec3 center);
btTransform toBullet(const Pose& pose);
// Registers the Bullet-wide callbacks for per-collider layers and materials (once).
void installContactCallbacks();
// Whether two convex shapes overlap at these placements.
bool convexOverlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b,
                   const btTransform& tb);

}  // namespace engine
