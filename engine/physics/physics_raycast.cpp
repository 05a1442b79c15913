/*
 * Traces a ray and fills the caller's array with hits sorted nearest first. raycast() rejects
 * unusable input, brings stale bounds up to date and hands a NearestHits collector to Bullet.
 * Bullet asks needsCollision about each broadphase candidate and reports hits to addSingleResult,
 * which inserts them in order. Once the array is full, the shrinking m_closestHitFraction prunes
 * farther candidates.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics/physics_state.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

// Longest ray we trace; an endless one would put Bullet's ray end at infinity.
constexpr float kLongestRay = 1e5f;

// Keeps the nearest hits in the caller's array; Bullet's all-hits callback would allocate.
struct NearestHits : btCollisionWorld::RayResultCallback {
    RaycastHit* hits;
    int capacity;
    // Entries 0 to count - 1 are valid and stay sorted after each insertion.
    int count = 0;
    uint32_t layerMask;
    bool includeTriggers;
    float length;
    btVector3 from, to;

    NearestHits(RaycastHit* h, int cap, uint32_t mask, bool triggers, float len, btVector3 f, btVector3 t)
        : hits(h), capacity(cap), layerMask(mask), includeTriggers(triggers), length(len), from(f), to(t) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
        // A coarse test: a body's layers are the union of its colliders', so addSingleResult
        // checks the layer again for the collider that was hit.
        if (!info || !(info->layers & layerMask) || (!includeTriggers && info->trigger)) return false;
        return count < capacity || entersBoxBefore(proxy->m_aabbMin, proxy->m_aabbMax, m_closestHitFraction);
    }

    // Nearer first; at the same distance the older collider, whatever order the tree gives.
    static bool comesBefore(float distance, uint64_t order, const RaycastHit& kept) {
        if (distance != kept.distance) return distance < kept.distance;
        return order < kept.collider->creationOrder();
    }

    // Slab test: does the ray reach the box before `fraction` of its length?
    bool entersBoxBefore(const btVector3& low, const btVector3& high, btScalar fraction) const {
        btVector3 delta = to - from;
        // The ray is inside the box between enter and leave, as fractions of its length. A box
        // from x = 4 to 6 on a ray of length 10 along x gives 0.4 to 0.6; with fraction 0.3, leave
        // is capped below enter and the box is skipped.
        btScalar enter = 0, leave = fraction;
        for (int axis = 0; axis < 3; ++axis) {
            // A ray parallel to this slab never crosses its planes, so it passes only if it starts
            // between them; dividing by the tiny delta would be meaningless.
            if (btFabs(delta[axis]) < SIMD_EPSILON) {
                if (from[axis] < low[axis] || from[axis] > high[axis]) return false;
                continue;
            }
            btScalar a = (low[axis] - from[axis]) / delta[axis];
            btScalar b = (high[axis] - from[axis]) / delta[axis];
            // A negative delta swaps a and b, hence the min and max.
            enter = btMax(enter, btMin(a, b));
            leave = btMin(leave, btMax(a, b));
            if (enter > leave) return false;
        }
        return true;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const btCollisionObject* object = result.m_collisionObject;
        auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
        const ColliderBinding* binding = info->collider;
        // No single collider means the object wears its compound. Bullet then gives the child's
        // index as the triangle index, and children is filled in the same order as the compound.
        if (!binding) {
            int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
            const auto& children = info->body->children;
            // Returning the fraction unchanged ignores this hit and lets the ray carry on.
            if (child < 0 || child >= static_cast<int>(children.size())) return m_closestHitFraction;
            binding = children[child];
        }
        if (!(layerBit(binding->layer) & layerMask) || (binding->builtTrigger && !includeTriggers))
            return m_closestHitFraction;
        float distance = result.m_hitFraction * length;
        const uint64_t order = binding->collider->creationOrder();
        if (count == capacity && !comesBefore(distance, order, hits[count - 1])) return m_closestHitFraction;
        // When full, the last slot is overwritten. With 1, 4 and 7 kept at capacity 3, a hit at 2
        // drops 7, shifts 4 up and lands in slot 1.
        int slot = std::min(count, capacity - 1);
        while (slot > 0 && comesBefore(distance, order, hits[slot - 1])) {
            hits[slot] = hits[slot - 1];
            --slot;
        }
        btVector3 normal = normalInWorldSpace
                               ? result.m_hitNormalLocal
                               : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        hits[slot] = {binding->collider, fromBullet(from.lerp(to, result.m_hitFraction)),
                      fromBullet(normal.normalized()), distance};
        count = std::min(count + 1, capacity);
        // Once full, nothing beyond the farthest kept hit can get in. A hair of slack lets a
        // hit tied with it still be seen, so ties are settled by age, not by tree order.
        if (count == capacity) m_closestHitFraction = hits[count - 1].distance / length * (1 + 1e-5f);
        return m_closestHitFraction;
    }
};

}  // namespace

int PhysicsWorld::raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit* hits,
                          int capacity, bool includeTriggers) {
    Vec3 direction = ray.direction.normalized();
    float length = std::min(maxDistance, kLongestRay);
    // Written as !(length > 0) so that a NaN distance is refused along with zero and negative
    // ones.
    if (!hits || capacity <= 0 || !(length > 0) || direction == Vec3::zero()) return 0;
    btVector3 from = toBullet(ray.origin);
    btVector3 to = toBullet(ray.origin + direction * length);
    NearestHits collector(hits, capacity, layerMask, includeTriggers, length, from, to);
    // The ray walks the broadphase bounds, so stale ones could hide a collider that has moved.
    if (m_state->boundsStale) m_state->refreshBounds();
    m_state->world.rayTest(from, to, collector);
    return collector.count;
}

bool PhysicsWorld::raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit& hit,
                           bool includeTriggers) {
    // When nothing is hit, this returns false and leaves hit untouched.
    return raycast(ray, maxDistance, layerMask, &hit, 1, includeTriggers) == 1;
}

}  // namespace engine
