#include "game/town/play_volume.h"

#include <algorithm>

#include "engine/scene/scene.h"
#include "game/interactables/interactable.h"
#include "game/interactables/interactable_cluster.h"
#include "game/interactables/interactable_drag_and_drop.h"
#include "game/interactables/interactable_storable.h"
#include "game/interactables/return_home.h"

using namespace engine;

Vec3 PlayVolume::worldMin() const {
    return transform().position() + center - size * 0.5f;
}

Vec3 PlayVolume::worldMax() const {
    return transform().position() + center + size * 0.5f;
}

bool PlayVolume::Contains(Vec3 p) const {
    Vec3 lo = worldMin(), hi = worldMax();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

Vec3 PlayVolume::Clamp(Vec3 p) const {
    Vec3 lo = worldMin(), hi = worldMax();
    hi.z = std::max(lo.z, hi.z - carryBackInset);
    return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y), std::clamp(p.z, lo.z, hi.z)};
}

// On a shelf or in a pile it is where it belongs, wherever that stands.
bool PlayVolume::isHeld(const Interactable& interactable) {
    InteractableStorable* storable = interactable.storable();
    InteractableCluster* member = interactable.cluster();
    return (storable && storable->IsStored()) || (member && member->IsInCluster());
}

PlayVolume* PlayVolume::Around(const SceneObject& object) {
    return object.getComponentInParent<PlayVolume>();
}

void PlayVolume::onStart() {
    std::vector<Interactable*> found;
    object().getComponentsInChildren(found, true);
    m_interactables.assign(found.begin(), found.end());
}

void PlayVolume::onUpdate() {
    for (const Weak<Interactable>& weak : m_interactables) {
        Interactable* interactable = weak.get();
        if (!interactable || interactable->isBusy || !interactable->object().activeInHierarchy()) continue;
        InteractableDragAndDrop* drag = interactable->dragAndDrop();
        if (!drag || drag->IsDragging || isHeld(*interactable)) continue;
        // Gone to another location or parked on the dock: no longer this one's to send home.
        if (Around(interactable->object()) != this) continue;
        if (!Contains(interactable->transform().position())) ReturnHome(*interactable);
    }
}

namespace {
const auto kPlayVolumeFields = registerComponent<PlayVolume>()
                                   .field("center", &PlayVolume::center)
                                   .field("size", &PlayVolume::size)
                                   .field("carryBackInset", &PlayVolume::carryBackInset);
}  // namespace
