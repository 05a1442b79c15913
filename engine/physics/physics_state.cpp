#include "engine/physics/physics_state.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/log/log.h"

namespace engine {
namespace {

// A plain collision object never simulates: it is placed by us (static or riding a body).
constexpr int kPlacedFlags = btCollisionObject::CF_STATIC_OBJECT;

// Bullet damps by (1 - d)^dt per step; game drag means v /= (1 + drag * dt) per step.
float bulletDamping(float drag, float dt) {
    if (!(drag > 0) || !(dt > 0)) return 0;
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

bool atBodyMiddle(const Pose& pose) {
    return pose.position == Vec3::zero() && pose.rotation == Quat::identity();
}

BodySettings readSettings(const RigidBody& body) {
    return {body.mass, body.isKinematic, body.useGravity, body.drag, body.angularDrag, body.freezeRotation};
}

}  // namespace

PhysicsWorldState::PhysicsWorldState() {
    collidesWith.fill(0xffffffffu);
    filter.world = this;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(btVector3(0, -9.81f, 0));
    // Placed objects update their bounds when we move them; bodies do while awake.
    world.setForceUpdateAllAabbs(false);
    installContactCallbacks();
    colliders.reserve(256);
    bodies.reserve(128);
    parkedColliders.reserve(256);
    parkedBodies.reserve(128);
    overlaps.reserve(64);
    found.reserve(64);
    events.reserve(64);
    ended.reserve(64);
}

PhysicsWorldState::~PhysicsWorldState() {
    for (auto& c : colliders) releaseCollider(*c);
    for (auto& b : bodies) removeBodyFromWorld(*b);
}

bool PhysicsWorldState::layerSetsCollide(uint32_t a, uint32_t b) const {
    for (uint32_t rest = a; rest; rest &= rest - 1)
        if (collidesWith[std::countr_zero(rest)] & b) return true;
    return false;
}

void PhysicsWorldState::addObject(btCollisionObject& object) {
    world.addCollisionObject(&object, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
}

void PhysicsWorldState::removeObject(btCollisionObject& object) {
    wakeTouching(object);
    world.removeCollisionObject(&object);
}

void PhysicsWorldState::wakeTouching(btCollisionObject& object) {
    // A body asleep on something that goes away or moves would otherwise float.
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy) return;
    btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        btBroadphaseProxy* other = pairs[i].m_pProxy0 == proxy   ? pairs[i].m_pProxy1
                                   : pairs[i].m_pProxy1 == proxy ? pairs[i].m_pProxy0
                                                                 : nullptr;
        if (!other) continue;
        if (auto* body = btRigidBody::upcast(static_cast<btCollisionObject*>(other->m_clientObject)))
            body->activate(true);
    }
}

void PhysicsWorldState::refilter(btCollisionObject& object) {
    // Pairs are filtered when they form; re-adding makes them form again.
    removeObject(object);
    addObject(object);
}

void PhysicsWorldState::addBodyToWorld(BodyBinding& body) {
    if (body.inWorld) return;
    world.addRigidBody(body.rigid.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    body.inWorld = true;
}

void PhysicsWorldState::removeBodyFromWorld(BodyBinding& body) {
    if (!body.inWorld) return;
    wakeTouching(*body.rigid);
    world.removeRigidBody(body.rigid.get());
    body.inWorld = false;
}

void PhysicsWorldState::refilterAll() {
    for (auto& c : colliders)
        if (c->object) refilter(*c->object);
    for (auto& b : bodies) {
        if (!b->inWorld) continue;
        removeBodyFromWorld(*b);
        addBodyToWorld(*b);
    }
}

BodyBinding* PhysicsWorldState::findOwner(const Collider& collider) const {
    for (const SceneObject* o = &collider.object(); o; o = o->parent())
        if (const RigidBody* body = o->getComponent<RigidBody>()) return body->m_binding;
    return nullptr;
}

void PhysicsWorldState::buildCollider(ColliderBinding& c) {
    Collider& collider = *c.collider;
    c.body = findOwner(collider);
    c.layer = collider.object().layer();
    c.builtTrigger = collider.isTrigger;
    c.pose = poseIn(collider.object(), c.body ? &c.body->body->object() : nullptr, collider.center);
    ShapeSpec form = collider.shape(c.pose.scale);
    if (!c.shape || !(form == c.builtShape)) {
        // A compound may still list the old shape; it is marked dirty and not read until rebuilt.
        c.shape = makeShape(form);
        c.shape->setUserPointer(&c);
        c.builtShape = form;
    }
    c.info = {c.body, &c, layerBit(c.layer), c.builtTrigger};
    c.childIndex = -1;
    if (c.body && !c.builtTrigger) {
        c.object.reset();
        return;  // joins the body's compound
    }
    if (!c.object) c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    c.object->setUserPointer(&c.info);
    int flags = kPlacedFlags;
    flags |= c.builtTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE
                            : btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    c.object->setCollisionFlags(flags);
    btTransform place = toBullet(c.pose);
    if (c.body) place = c.body->rigid->getWorldTransform() * place;
    c.object->setWorldTransform(place);
    // Asleep, Bullet leaves its bounds alone each step; we update them when we move it.
    c.object->forceActivationState(ISLAND_SLEEPING);
    addObject(*c.object);
    if (c.builtTrigger) ++triggerCount;
}

void PhysicsWorldState::releaseCollider(ColliderBinding& c) {
    if (c.object) {
        if (c.builtTrigger) --triggerCount;
        removeObject(*c.object);
    }
    if (c.body && c.childIndex >= 0) c.body->compoundDirty = true;
    c.childIndex = -1;
}

void PhysicsWorldState::reassignColliders() {
    for (auto& c : colliders) {
        if (findOwner(*c->collider) == c->body) continue;
        releaseCollider(*c);
        buildCollider(*c);
        if (c->body && !c->builtTrigger) c->body->compoundDirty = true;
    }
    rebuildDirtyCompounds();
}

void PhysicsWorldState::rebuildDirtyCompounds() {
    for (auto& b : bodies)
        if (b->compoundDirty) rebuildCompound(*b);
}

void PhysicsWorldState::rebuildCompound(BodyBinding& body) {
    removeBodyFromWorld(body);
    // The same compound, emptied from the end and filled again. Children left in it may be
    // shapes already replaced or freed: removing from the end and resetting the empty bounds
    // reads none of them.
    btCompoundShape& compound = *body.compound;
    for (int i = compound.getNumChildShapes() - 1; i >= 0; --i) compound.removeChildShapeByIndex(i);
    compound.recalculateLocalAabb();
    body.children.clear();
    uint32_t layers = 0;
    for (auto& c : colliders) {
        if (c->body != &body || c->builtTrigger) continue;
        c->childIndex = static_cast<int>(body.children.size());
        compound.addChildShape(toBullet(c->pose), c->shape.get());
        body.children.push_back(c.get());
        layers |= layerBit(c->layer);
    }
    // A body of one collider at its middle collides with that shape itself: a compound costs
    // Bullet a bounds pass and a pair cache for each pair it is in, every step. The compound
    // is kept filled for the body's inertia, which it works out the same either way.
    ColliderBinding* only =
        body.children.size() == 1 && atBodyMiddle(body.children[0]->pose) ? body.children[0] : nullptr;
    body.rigid->setCollisionShape(only ? static_cast<btCollisionShape*>(only->shape.get()) : &compound);
    body.info.collider = only;
    body.info.layers = layers;
    body.compoundDirty = false;
    applySettings(body);
    addBodyToWorld(body);
}

void PhysicsWorldState::applySettings(BodyBinding& body) {
    RigidBody& source = *body.body;
    BodySettings s = readSettings(source);
    if (s.mass != body.settings.mass && !(s.mass > kMinimumMass))
        log::error("Physics: ", source.object().path(), " has mass ", s.mass, "; using ", kMinimumMass);
    body.settings = s;
    btRigidBody& r = *body.rigid;
    float mass = s.isKinematic ? 0.0f : usableMass(s.mass);
    btVector3 inertia(0, 0, 0);
    if (mass > 0 && !s.freezeRotation) {
        if (body.compound->getNumChildShapes() > 0)
            body.compound->calculateLocalInertia(mass, inertia);
        else
            inertia.setValue(mass, mass, mass);
    }
    r.setMassProps(mass, inertia);
    r.updateInertiaTensor();
    int flags = r.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (s.isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    r.setCollisionFlags(flags);
    if (s.isKinematic) {
        r.setLinearVelocity(btVector3(0, 0, 0));
        r.setAngularVelocity(btVector3(0, 0, 0));
        r.forceActivationState(DISABLE_DEACTIVATION);
    } else if (r.getActivationState() == DISABLE_DEACTIVATION) {
        r.forceActivationState(ACTIVE_TAG);
    }
    r.setFlags(s.useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
    r.setGravity(s.useGravity && !s.isKinematic ? world.getGravity() : btVector3(0, 0, 0));
    r.setDamping(bulletDamping(s.drag, fixedDelta), bulletDamping(s.angularDrag, fixedDelta));
    r.setAngularFactor(s.freezeRotation ? 0.0f : 1.0f);
    if (s.freezeRotation) r.setAngularVelocity(btVector3(0, 0, 0));
    r.setInterpolationWorldTransform(r.getWorldTransform());
    r.activate(true);
}

void PhysicsWorldState::takeOverChanges() {
    for (auto& c : colliders) {
        bool compoundChanged = false;
        syncCollider(*c, compoundChanged);
        if (compoundChanged && c->body) c->body->compoundDirty = true;
    }
    for (auto& b : bodies) {
        if (!(readSettings(*b->body) == b->settings)) b->compoundDirty = true;
        if (b->compoundDirty) rebuildCompound(*b);
        takeBodyPose(*b);
        RigidBody& source = *b->body;
        if (source.m_pendingVelocityChange == Vec3::zero()) continue;
        if (!b->settings.isKinematic) {
            btVector3 change = toBullet(source.m_pendingVelocityChange);
            b->rigid->setLinearVelocity(b->rigid->getLinearVelocity() + change);
            b->rigid->activate(true);
        }
        source.m_pendingVelocityChange = Vec3::zero();
    }
    placeAttachedObjects();
}

void PhysicsWorldState::syncCollider(ColliderBinding& c, bool& compoundChanged) {
    Collider& collider = *c.collider;
    Pose pose = poseIn(collider.object(), c.body ? &c.body->body->object() : nullptr, collider.center);
    ShapeSpec form = collider.shape(pose.scale);
    int layer = collider.object().layer();
    if (!(form == c.builtShape) || collider.isTrigger != c.builtTrigger || layer != c.layer) {
        bool wasChild = c.childIndex >= 0;
        releaseCollider(c);
        buildCollider(c);
        compoundChanged = wasChild || !c.builtTrigger;
        return;
    }
    if (pose == c.pose) return;
    c.pose = pose;
    if (c.childIndex >= 0) {
        // A dirty compound is rebuilt from every child's pose before the step, and may hold a
        // replaced shape that its bounds update would read. A shape the body wears itself
        // needs the compound back once it moves off the middle.
        if (c.body->info.collider)
            c.body->compoundDirty = true;
        else if (!c.body->compoundDirty)
            c.body->compound->updateChildTransform(c.childIndex, toBullet(pose), true);
        return;
    }
    if (c.body) return;  // riding trigger: placed with its body
    wakeTouching(*c.object);
    c.object->setWorldTransform(toBullet(pose));
    world.updateSingleAabb(c.object.get());
}

void PhysicsWorldState::takeBodyPose(BodyBinding& body) {
    const Transform& t = body.body->transform();
    Vec3 position = t.position();
    Quat rotation = t.rotation();
    if (position == body.pose.position && rotation == body.pose.rotation) return;
    body.pose.position = position;
    body.pose.rotation = rotation;
    btRigidBody& r = *body.rigid;
    r.setWorldTransform(toBullet(body.pose));
    // A kinematic body keeps its previous pose as the start, so Bullet sees it move
    // and gives it the velocity that pushes others.
    if (!body.settings.isKinematic) r.setInterpolationWorldTransform(r.getWorldTransform());
    r.activate(true);
    if (body.inWorld) world.updateSingleAabb(&r);
}

void PhysicsWorldState::writeBodyPoses() {
    for (auto& b : bodies) {
        btRigidBody& r = *b->rigid;
        RigidBody& source = *b->body;
        source.m_velocity = fromBullet(r.getLinearVelocity());
        source.m_angularVelocity = fromBullet(r.getAngularVelocity());
        if (b->settings.isKinematic || !r.isActive()) continue;
        Transform& t = source.transform();
        const btTransform& xf = r.getWorldTransform();
        t.setPosition(fromBullet(xf.getOrigin()));
        t.setRotation(fromBullet(xf.getRotation()));
        b->pose.position = t.position();
        b->pose.rotation = t.rotation();
    }
}

void PhysicsWorldState::placeAttachedObjects() {
    for (auto& c : colliders) {
        if (!c->object || !c->body) continue;
        c->object->setWorldTransform(c->body->rigid->getWorldTransform() * toBullet(c->pose));
        world.updateSingleAabb(c->object.get());
    }
}

void PhysicsWorldState::refreshBounds() {
    world.updateAabbs();
    boundsStale = false;
}

}  // namespace engine
