// Bullet glue: shapes, poses, broadphase and contact filtering, per-collider materials.
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/physics/physics_state.h"

namespace engine {
namespace {

// The user pointer is set to the owning binding when a collider's shape is built, which lets
// callbacks that receive only a shape find the collider.
const ColliderBinding* bindingOf(const btCollisionShape* shape) {
    return shape ? static_cast<const ColliderBinding*>(shape->getUserPointer()) : nullptr;
}

// Compound children carry their own layers, so contacts are filtered per child pair.
bool childPairCollides(const btCollisionShape* a, const btCollisionShape* b) {
    const ColliderBinding* ca = bindingOf(a);
    const ColliderBinding* cb = bindingOf(b);
    // Without a binding there is no layer to test, so the pair is let through.
    if (!ca || !cb) return true;
    return ca->world->layerSetsCollide(layerBit(ca->layer), layerBit(cb->layer));
}

// Replaces Bullet's own combined values with averages: frictions 0.6 and 0.2 give 0.4. The wrapper
// holds the shape actually touched, so each child of a compound keeps its own material. Bullet
// calls this only for objects flagged CF_CUSTOM_MATERIAL_CALLBACK.
bool combineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                      const btCollisionObjectWrapper* b, int, int) {
    const ColliderBinding* ca = bindingOf(a->getCollisionShape());
    const ColliderBinding* cb = bindingOf(b->getCollisionShape());
    PhysicsMaterial ma = ca ? ca->collider->material : PhysicsMaterial{};
    PhysicsMaterial mb = cb ? cb->collider->material : PhysicsMaterial{};
    point.m_combinedFriction = (ma.friction + mb.friction) * 0.5f;
    point.m_combinedRestitution = (ma.bounciness + mb.bounciness) * 0.5f;
    return true;
}

const ObjectInfo* infoOf(const btCollisionObject* object) {
    return static_cast<const ObjectInfo*>(object->getUserPointer());
}

// Nothing to simulate between two things that never move by physics.
bool holdsStill(const btCollisionObject* object, const ObjectInfo& info) {
    // A trigger never counts as still, so it keeps its pairs with static and kinematic objects.
    return !info.trigger && (!info.body || object->isKinematicObject());
}

}  // namespace

// Both callbacks are Bullet globals shared by every world in the process, which is why
// childPairCollides reaches its world through the binding.
void installContactCallbacks() {
    gCompoundChildShapePairCallback = childPairCollides;
    gContactAddedCallback = combineMaterials;
}

bool PhysicsDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    // The pair stays in the broadphase cache; only contact generation is skipped for it.
    if ((a->getCollisionFlags() | b->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE)
        return false;
    return btCollisionDispatcher::needsCollision(a, b);
}

bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
    auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
    const ObjectInfo* ia = infoOf(oa);
    const ObjectInfo* ib = infoOf(ob);
    if (!ia || !ib) return true;
    // Covers a trigger riding a body, which would otherwise pair with that same body.
    if (ia->body && ia->body == ib->body) return false;
    if (holdsStill(oa, *ia) && holdsStill(ob, *ib)) return false;
    // A compound's layers are the union of its children's, so this passes when at least one child
    // pair could collide; childPairCollides then decides pair by pair.
    return world->layerSetsCollide(ia->layers, ib->layers);
}

std::unique_ptr<btConvexShape> makeShape(const ShapeSpec& form) {
    switch (form.kind) {
        case ShapeSpec::Kind::Sphere:
            return std::make_unique<btSphereShape>(form.radius);
        case ShapeSpec::Kind::Capsule: {
            // Bullet wants the length between the cap centres: height 2 with radius 0.5 gives 1. A
            // height below twice the radius gives 0, which is a sphere.
            float cylinder = std::max(0.0f, form.height - 2 * form.radius);
            if (form.axis == 0) return std::make_unique<btCapsuleShapeX>(form.radius, cylinder);
            if (form.axis == 2) return std::make_unique<btCapsuleShapeZ>(form.radius, cylinder);
            return std::make_unique<btCapsuleShape>(form.radius, cylinder);
        }
        case ShapeSpec::Kind::Box:
            break;
    }
    return std::make_unique<btBoxShape>(toBullet(form.halfExtents));
}

// Climbs from the object towards the root, stopping before frame, and folds in each local
// transform. A null frame gives a world pose. When the object is the frame itself the loop does
// not run and only the scaling below applies.
Pose poseIn(const SceneObject& object, const SceneObject* frame, Vec3 center) {
    Pose p;
    p.position = center;
    for (const SceneObject* o = &object; o && o != frame; o = o->parent()) {
        const Transform& t = o->transform();
        // Scale, then rotate, then move: centre (1, 0, 0) under scale 2 and local position (0, 3,
        // 0), unrotated, becomes (2, 3, 0).
        p.position = t.localPosition() + t.localRotation() * scaleComponents(t.localScale(), p.position);
        p.rotation = t.localRotation() * p.rotation;
        p.scale = scaleComponents(t.localScale(), p.scale);
    }
    if (frame) {
        // Bullet bodies carry no scale: the body's own scale goes into its shapes.
        Vec3 s = frame->transform().lossyScale();
        // A child 1 unit along x from a body scaled by 2 sits at x = 2 in the body's unscaled
        // space.
        p.position = scaleComponents(s, p.position);
        p.scale = scaleComponents(s, p.scale);
    }
    return p;
}

btTransform toBullet(const Pose& pose) {
    return btTransform(toBullet(pose.rotation), toBullet(pose.position));
}

namespace {

// Separating axes of two oriented boxes: the common case of triggers over goods, far cheaper than
// the general convex test. Touching counts as overlapping, as it does there.
bool boxesOverlap(const btBoxShape& a, const btTransform& ta, const btBoxShape& b, const btTransform& tb) {
    constexpr btScalar kParallel = btScalar(1e-6);  // keeps near-parallel edge axes from false gaps
    // Extents include the margin, so they span the box's full size.
    const btVector3 ea = a.getHalfExtentsWithMargin(), eb = b.getHalfExtentsWithMargin();
    btVector3 axisA[3], axisB[3];
    for (int i = 0; i < 3; ++i) {
        axisA[i] = ta.getBasis().getColumn(i);
        axisB[i] = tb.getBasis().getColumn(i);
    }
    btScalar r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Each entry is the cosine between an axis of a and an axis of b, which lets the tests
            // below work in a's frame.
            r[i][j] = axisA[i].dot(axisB[j]);
            absR[i][j] = btFabs(r[i][j]) + kParallel;
        }
    const btVector3 d = tb.getOrigin() - ta.getOrigin();
    const btScalar t[3] = {d.dot(axisA[0]), d.dot(axisA[1]), d.dot(axisA[2])};
    // Face axes of a: the boxes are apart when the centre offset exceeds both reaches. Two aligned
    // unit cubes reach about 0.5 + 0.5, so an offset of 1.2 is a gap.
    for (int i = 0; i < 3; ++i)
        if (btFabs(t[i]) > ea[i] + eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2]) return false;
    for (int j = 0; j < 3; ++j) {
        // The offset is turned onto b's axis j for the same test on b's faces.
        btScalar along = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (btFabs(along) > ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j] + eb[j])
            return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The nine edge axes are cross products of an axis of a and one of b. They are not
            // normalised, which is harmless because offset and reaches grow by the same factor.
            // For parallel edges the product is near zero, and kParallel keeps the right side
            // above rounding noise.
            btScalar ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            btScalar rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            if (btFabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

}  // namespace

bool convexOverlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b,
                   const btTransform& tb) {
    if (a.getShapeType() == BOX_SHAPE_PROXYTYPE && b.getShapeType() == BOX_SHAPE_PROXYTYPE)
        return boxesOverlap(static_cast<const btBoxShape&>(a), ta, static_cast<const btBoxShape&>(b), tb);
    struct Deepest : btDiscreteCollisionDetectorInterface::Result {
        bool found = false;
        btScalar depth = BT_LARGE_FLOAT;
        void setShapeIdentifiersA(int, int) override {}
        void setShapeIdentifiersB(int, int) override {}
        void addContactPoint(const btVector3&, const btVector3&, btScalar d) override {
            found = true;
            // Distances are signed, negative when the shapes penetrate, so the minimum is the
            // deepest contact.
            depth = std::min(depth, d);
        }
    } result;
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver penetration;
    btGjkPairDetector detector(&a, &b, &simplex, &penetration);
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_transformA = ta;
    input.m_transformB = tb;
    // With no practical distance limit, separated shapes can report a point too, so the depth has
    // to be checked as well as found.
    input.m_maximumDistanceSquared = BT_LARGE_FLOAT;
    detector.getClosestPoints(input, result, nullptr);
    return result.found && result.depth <= 0;
}

}  // namespace engine
