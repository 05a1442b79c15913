/*
 * Turns the broadphase's overlapping pairs into enter and exit calls on components that implement
 * ITriggerEvents. Each step, findOverlaps fills `found` with the pairs that really touch,
 * collectTriggerEvents compares it with the `overlaps` of the step before and queues the
 * differences, and deliverTriggerEvents makes the calls, in that order. Handlers may switch
 * colliders off, so endOverlapsOf can change `overlaps` in the middle of a delivery. Weak pointers
 * and fresh lookups by key keep the delivery from using a pair that has gone.
 */
#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/trigger_events.h"

namespace engine {
namespace {

// The older collider becomes `a`, so colliders created 7th and 3rd give the key {3, 7} whichever
// way round they are passed.
TriggerOverlap makeOverlap(Collider& a, Collider& b) {
    Collider* first = a.creationOrder() < b.creationOrder() ? &a : &b;
    Collider* second = first == &a ? &b : &a;
    return {{first->creationOrder(), second->creationOrder()}, first, second};
}

bool byKey(const TriggerOverlap& x, const TriggerOverlap& y) {
    return x.key < y.key;
}

bool hasTriggerHandler(const Collider& collider) {
    const SceneObject& object = collider.object();
    for (int i = 0; i < object.componentCount(); ++i)
        if (dynamic_cast<const ITriggerEvents*>(&object.componentAt(i))) return true;
    return false;
}

// Handlers may disable or destroy things, so both sides are checked before every call.
void deliver(Collider& self, Collider& other, bool enter) {
    Weak<SceneObject> object(&self.object());
    Weak<Collider> otherAlive(&other);
    // The count is read again on every turn because a handler may add or remove components.
    for (int i = 0; object && otherAlive && i < object->componentCount(); ++i) {
        auto* handler = dynamic_cast<ITriggerEvents*>(&object->componentAt(i));
        if (!handler) continue;
        if (enter)
            handler->onTriggerEnter(other);
        else
            handler->onTriggerExit(other);
    }
}

void deliverExit(const TriggerOverlap& overlap) {
    if (Collider* a = overlap.a.get(); a && overlap.toldA && overlap.b) deliver(*a, *overlap.b, false);
    // `b` is fetched only after a's handlers have run, so a collider they destroyed is skipped
    // here.
    if (Collider* b = overlap.b.get(); b && overlap.toldB && overlap.a) deliver(*b, *overlap.a, false);
}

}  // namespace

void PhysicsWorldState::findOverlaps() {
    found.clear();
    btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    // A pair in this cache only means that two bounding boxes overlap; the exact shape test comes
    // below.
    for (int i = 0; i < pairs.size(); ++i) {
        auto* objectA = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        auto* objectB = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        auto* infoA = static_cast<const ObjectInfo*>(objectA->getUserPointer());
        auto* infoB = static_cast<const ObjectInfo*>(objectB->getUserPointer());
        if (!infoA || !infoB || (!infoA->trigger && !infoB->trigger)) continue;
        // From here on A is a trigger. When both are, the order does not matter, since makeOverlap
        // sorts the two colliders.
        if (!infoA->trigger) {
            std::swap(objectA, objectB);
            std::swap(infoA, infoB);
        }
        ColliderBinding& trigger = *infoA->collider;
        const bool triggerListens = hasTriggerHandler(*trigger.collider);
        auto test = [&](ColliderBinding& other, const btTransform& placed) {
            // Layers are tested per collider because a body's ObjectInfo holds the layers of all
            // its colliders together: one on layers 2 and 5 can pair up here through layer 2 while
            // its child on layer 5 must be left out.
            if (!layerSetsCollide(layerBit(trigger.layer), layerBit(other.layer))) return;
            // Nobody would hear of it: shelves and bins full of goods are triggers too.
            if (!triggerListens && !hasTriggerHandler(*other.collider)) return;
            if (!convexOverlap(*trigger.shape, objectA->getWorldTransform(), *other.shape, placed)) return;
            found.push_back(makeOverlap(*trigger.collider, *other.collider));
        };
        if (infoB->collider) {
            test(*infoB->collider, objectB->getWorldTransform());
            continue;
        }
        const BodyBinding& body = *infoB->body;
        // A child's place in the world is the body's transform times its own within the compound,
        // so childIndex must match the compound's present order.
        for (ColliderBinding* child : body.children)
            test(*child, objectB->getWorldTransform() * body.compound->getChildTransform(child->childIndex));
    }
}

void PhysicsWorldState::collectTriggerEvents() {
    // The merge below needs both lists sorted and free of repeated keys.
    std::sort(found.begin(), found.end(), byKey);
    found.erase(std::unique(found.begin(), found.end(), [](auto& x, auto& y) { return x.key == y.key; }),
                found.end());
    // Both lists are sorted: merging them gives the ends, then again the starts, so a
    // handler hears it left one place before it entered the next.
    for (bool enter : {false, true}) {
        // With {1,2} and {1,4} in `overlaps` and {1,4} and {3,5} in `found`, the first pass queues
        // the exit of {1,2}, the second the enter of {3,5}, and {1,4} makes no event.
        size_t i = 0, j = 0;
        while (i < overlaps.size() || j < found.size()) {
            if (j == found.size() || (i < overlaps.size() && overlaps[i].key < found[j].key)) {
                if (!enter) events.push_back({false, overlaps[i]});
                ++i;
            } else if (i == overlaps.size() || found[j].key < overlaps[i].key) {
                if (enter) events.push_back({true, found[j]});
                ++j;
            } else {
                // A continuing pair carries its flags into the new list; without them its later
                // exit would reach nobody.
                found[j].toldA = overlaps[i].toldA;
                found[j].toldB = overlaps[i].toldB;
                ++i;
                ++j;
            }
        }
    }
    overlaps.swap(found);
}

void PhysicsWorldState::deliverTriggerEvents() {
    for (size_t i = 0; i < events.size(); ++i) {
        // An exit needs the whole copied overlap, as the pair has already left `overlaps`; an
        // enter needs only the key to look it up.
        TriggerEvent event = events[i];
        if (event.enter)
            deliverEnter(event.overlap.key);
        else
            deliverExit(event.overlap);
    }
    events.clear();
}

// The pointer leads into `overlaps` and is good only until that list changes. Null means the pair
// has ended.
TriggerOverlap* PhysicsWorldState::currentOverlap(OverlapKey key) {
    TriggerOverlap probe;
    probe.key = key;
    auto it = std::lower_bound(overlaps.begin(), overlaps.end(), probe, byKey);
    return it != overlaps.end() && it->key == key ? &*it : nullptr;
}

void PhysicsWorldState::deliverEnter(OverlapKey key) {
    // Looked up afresh for each side: a handler may have ended the overlap meanwhile.
    for (bool sideA : {true, false}) {
        TriggerOverlap* overlap = currentOverlap(key);
        if (!overlap) return;
        Collider* self = sideA ? overlap->a.get() : overlap->b.get();
        Collider* other = sideA ? overlap->b.get() : overlap->a.get();
        if (!self || !other) return;
        (sideA ? overlap->toldA : overlap->toldB) = true;
        // The flag is set before the call because the handler may switch its own collider off.
        // endOverlapsOf then runs inside this call, sends the exit to this side only, and the next
        // lookup finds nothing, so the other side hears neither enter nor exit.
        deliver(*self, *other, true);
    }
}

void PhysicsWorldState::endOverlapsOf(const Collider& collider) {
    // An exit handler may switch off more colliders: their ends go after these and are gone
    // again when that call returns, so the list is shared without allocating.
    const size_t first = ended.size();
    auto involves = [&](const TriggerOverlap& o) { return o.a.get() == &collider || o.b.get() == &collider; };
    for (const TriggerOverlap& o : overlaps)
        if (involves(o)) ended.push_back(o);
    const size_t last = ended.size();
    if (first == last) return;
    // Erased before any handler runs, so a nested call or a waiting enter cannot find these pairs
    // again. The rest stay in order, as currentOverlap's binary search needs.
    overlaps.erase(std::remove_if(overlaps.begin(), overlaps.end(), involves), overlaps.end());
    for (size_t i = first; i < last; ++i) {
        // Copied because a nested call may grow `ended` and move its storage.
        TriggerOverlap o = ended[i];
        deliverExit(o);
    }
    ended.resize(first);
}

}  // namespace engine
