#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/trigger_events.h"

namespace engine {
namespace {

TriggerOverlap makeOverlap(Collider& a, Collider& b) {
    Collider* first = a.handleIndex() < b.handleIndex() ? &a : &b;
    Collider* second = first == &a ? &b : &a;
    uint64_t key = (uint64_t{first->handleIndex()} << 32) | second->handleIndex();
    return {key, first, second};
}

bool byKey(const TriggerOverlap& x, const TriggerOverlap& y) { return x.key < y.key; }

// Handlers may disable or destroy things, so both sides are checked before every call.
void deliver(Collider& self, Collider& other, bool enter) {
    Weak<SceneObject> object(&self.object());
    Weak<Collider> otherAlive(&other);
    for (int i = 0; object && otherAlive && i < object->componentCount(); ++i) {
        auto* handler = dynamic_cast<ITriggerEvents*>(&object->componentAt(i));
        if (!handler) continue;
        if (enter) handler->onTriggerEnter(other);
        else handler->onTriggerExit(other);
    }
}

void deliverBoth(const TriggerOverlap& overlap, bool enter) {
    Collider* a = overlap.a.get();
    Collider* b = overlap.b.get();
    if (!a || !b) return;
    deliver(*a, *b, enter);
    a = overlap.a.get();
    b = overlap.b.get();
    if (a && b) deliver(*b, *a, enter);
}

}  // namespace

void PhysicsWorldState::findOverlaps() {
    found.clear();
    btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        auto* objectA = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        auto* objectB = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        auto* infoA = static_cast<const ObjectInfo*>(objectA->getUserPointer());
        auto* infoB = static_cast<const ObjectInfo*>(objectB->getUserPointer());
        if (!infoA || !infoB || (!infoA->trigger && !infoB->trigger)) continue;
        if (!infoA->trigger) {
            std::swap(objectA, objectB);
            std::swap(infoA, infoB);
        }
        ColliderBinding& trigger = *infoA->collider;
        auto test = [&](ColliderBinding& other, const btTransform& placed) {
            if (!layerSetsCollide(layerBit(trigger.layer), layerBit(other.layer))) return;
            if (!convexOverlap(*trigger.shape, objectA->getWorldTransform(), *other.shape, placed)) return;
            found.push_back(makeOverlap(*trigger.collider, *other.collider));
        };
        if (infoB->collider) {
            test(*infoB->collider, objectB->getWorldTransform());
            continue;
        }
        const BodyBinding& body = *infoB->body;
        for (ColliderBinding* child : body.children)
            test(*child, objectB->getWorldTransform() * body.compound->getChildTransform(child->childIndex));
    }
}

void PhysicsWorldState::collectTriggerEvents() {
    std::sort(found.begin(), found.end(), byKey);
    found.erase(std::unique(found.begin(), found.end(), [](auto& x, auto& y) { return x.key == y.key; }),
                found.end());
    // Both lists are sorted: one merge gives the ends and the starts.
    size_t i = 0, j = 0;
    while (i < overlaps.size() || j < found.size()) {
        if (j == found.size() || (i < overlaps.size() && overlaps[i].key < found[j].key)) {
            events.push_back({false, overlaps[i++]});
        } else if (i == overlaps.size() || found[j].key < overlaps[i].key) {
            events.push_back({true, found[j++]});
        } else {
            ++i;
            ++j;
        }
    }
    overlaps.swap(found);
}

void PhysicsWorldState::deliverTriggerEvents() {
    for (size_t i = 0; i < events.size(); ++i) {
        TriggerEvent event = events[i];
        // A handler may already have ended this overlap by disabling one side.
        if (event.enter && !std::binary_search(overlaps.begin(), overlaps.end(), event.overlap, byKey)) continue;
        deliverBoth(event.overlap, event.enter);
    }
    events.clear();
}

void PhysicsWorldState::endOverlapsOf(const Collider& collider) {
    std::vector<TriggerOverlap> ended;
    auto involves = [&](const TriggerOverlap& o) { return o.a.get() == &collider || o.b.get() == &collider; };
    for (const TriggerOverlap& o : overlaps)
        if (involves(o)) ended.push_back(o);
    if (ended.empty()) return;
    overlaps.erase(std::remove_if(overlaps.begin(), overlaps.end(), involves), overlaps.end());
    for (const TriggerOverlap& o : ended) deliverBoth(o, false);
}

}  // namespace engine
