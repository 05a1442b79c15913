#include "game/town/play_volume.h"

#include <algorithm>
#include <vector>

#include "engine/scene/scene.h"
#include "game/interactables/interactable.h"
#include "game/interactables/interactable_cluster.h"
#include "game/interactables/interactable_drag_and_drop.h"
#include "game/interactables/interactable_storable.h"
#include "game/interactables/return_home.h"
#include "game/town/room_controller.h"

using namespace engine;

namespace {
// Every volume of the street, shown or not: a thing in no view is lost only outside all of them.
std::vector<PlayVolume*>& allVolumes() {
    static std::vector<PlayVolume*> volumes;
    return volumes;
}

// Everything that can be carried, with the volume of the view it was made in (null in no view).
struct Watched {
    Weak<Interactable> thing;
    Weak<PlayVolume> home;
};
std::vector<Watched>& watched() {
    static std::vector<Watched> things;
    return things;
}

// The frame whose search for lost things is done, so that the views on screen search once between them.
struct SearchedFrame {
    const Runtime* runtime = nullptr;
    int64_t frame = -1;
};
SearchedFrame g_searched;
}  // namespace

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

bool PlayVolume::insideAny(Vec3 p) {
    const std::vector<PlayVolume*>& volumes = allVolumes();
    return std::any_of(volumes.begin(), volumes.end(), [&](const PlayVolume* v) { return v->Contains(p); });
}

PlayVolume* PlayVolume::Around(const SceneObject& object) {
    return object.getComponentInParent<PlayVolume>();
}

void PlayVolume::Watch(Interactable& interactable) {
    watched().push_back({&interactable, Around(interactable.object())});
}

PlayVolume* PlayVolume::HomeOf(const Interactable& interactable) {
    for (const Watched& w : watched())
        if (w.thing.get() == &interactable) return w.home.get();
    return nullptr;
}

void PlayVolume::TakeBack(Interactable& interactable) {
    PlayVolume* home = HomeOf(interactable);
    if (!home || Around(interactable.object()) == home) return;
    RoomController* room = home->getComponent<RoomController>();
    SceneObject* group = room ? room->interactablesGroup() : nullptr;
    interactable.transform().setParent(group ? &group->transform() : &home->transform(), true);
}

void PlayVolume::onCreate() {
    allVolumes().push_back(this);
}

void PlayVolume::onDestroy() {
    std::vector<PlayVolume*>& volumes = allVolumes();
    volumes.erase(std::remove(volumes.begin(), volumes.end(), this), volumes.end());
    if (volumes.empty()) g_searched = {};
}

void PlayVolume::onUpdate() {
    const int64_t frame = runtime().time().frameCount;
    if (g_searched.runtime == &runtime() && g_searched.frame == frame) return;
    g_searched = {&runtime(), frame};
    sendHomeWhatIsLost();
}

// Judged by the box of the view each thing stands in now, which a character or a trip may have
// changed; one that stands in no view is lost only outside every box.
void PlayVolume::sendHomeWhatIsLost() {
    std::vector<Watched>& things = watched();
    for (size_t i = 0; i < things.size();) {
        Interactable* interactable = things[i].thing.get();
        if (!interactable) {
            if (i + 1 < things.size()) things[i] = std::move(things.back());
            things.pop_back();
            continue;
        }
        PlayVolume* home = things[i++].home.get();
        if (interactable->isBusy || !interactable->object().activeInHierarchy()) continue;
        InteractableDragAndDrop* drag = interactable->dragAndDrop();
        if (!drag || drag->IsDragging || isHeld(*interactable)) continue;
        PlayVolume* now = Around(interactable->object());
        // A character gone to another location or parked on the dock is that room's or the dock's.
        if (interactable->character() && (!home || now != home)) continue;
        Vec3 p = interactable->transform().position();
        if (now ? !now->Contains(p) : !insideAny(p)) ReturnHome(*interactable);
    }
}

namespace {
const auto kPlayVolumeFields = registerComponent<PlayVolume>()
                                   .field("center", &PlayVolume::center)
                                   .field("size", &PlayVolume::size)
                                   .field("carryBackInset", &PlayVolume::carryBackInset);
}  // namespace
