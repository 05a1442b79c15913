/*
 * Leaves litter in one location as the street arrives there. Each location-changed message runs
 * the same chain: the current room must be this one, no piece may be lying here, and a one-in-four
 * draw must succeed; then a random piece is moved to a random spawn point. The weak reference to
 * that piece blocks further litter until OnGarbageReleased clears it or the piece is destroyed.
 */
#include "game/town/location_garbage_dispatcher.h"

#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "game/core/location_messages.h"
#include "game/core/message_kit.h"
#include "game/core/missing_part.h"
#include "game/interactables/interactable.h"
#include "game/town/scene_controller.h"

using namespace engine;
using NimbalooKit::MessageKit;

namespace {
constexpr int kOneChanceIn = 4;

// The list must not be empty. The upper bound of range is exclusive, so size() itself is never
// drawn; the result is null if the drawn reference is dead.
template <class T>
T* pickUniformly(const std::vector<Weak<T>>& from) {
    return from[engine::random().range(0, static_cast<int>(from.size()))].get();
}
}  // namespace

void LocationGarbageDispatcher::onStart() {
    MessageKit<>::AddObserver(kMessageLocationChanged, this, &LocationGarbageDispatcher::OnLocationChanged);
    for (auto& piece : garbageObjects)
        if (Interactable* p = piece.get()) p->object().setActive(false);
}

void LocationGarbageDispatcher::onDestroy() {
    // The bus keeps plain callbacks: a destroyed dispatcher must leave it.
    MessageKit<>::RemoveObserver(kMessageLocationChanged, this,
                                 &LocationGarbageDispatcher::OnLocationChanged);
}

void LocationGarbageDispatcher::OnLocationChanged() {
    SceneController* grid = SceneController::instance();
    // SceneController updates its room and depth before posting, so this compares with the view
    // being entered, not the one being left.
    if (!grid || !location || grid->GetActualRoom() != location.get() || m_garbageInLocation) return;
    if (garbageObjects.empty() || spawnPoints.empty()) return;
    // Draws from 1 to 4, and one value in four passes.
    if (engine::random().range(1, kOneChanceIn + 1) != 1) return;
    Interactable* piece = pickUniformly(garbageObjects);
    SceneObject* spawnPoint = pickUniformly(spawnPoints);
    // Returning before m_garbageInLocation is set lets a later arrival draw again.
    if (!piece || !spawnPoint) return reportMissingPart(*this, "an entry of garbageObjects or spawnPoints");

    m_garbageInLocation = piece;
    piece->object().setActive(true);
    if (RigidBody* body = piece->rigidbody()) {
        body->isKinematic = false;
        body->useGravity = piece->useGravityOnStart();
    }
    if (Collider* surface = piece->surfaceCollider()) surface->isTrigger = false;
    piece->transform().setPosition(spawnPoint->transform().position());
    piece->SetBusy(false);
}

Interactable* LocationGarbageDispatcher::garbageInLocation() const {
    return m_garbageInLocation.get();
}

namespace {
const auto kLocationGarbageDispatcherFields =
    registerComponent<LocationGarbageDispatcher>()
        .field("location", &LocationGarbageDispatcher::location)
        .field("garbageObjects", &LocationGarbageDispatcher::garbageObjects)
        .field("spawnPoints", &LocationGarbageDispatcher::spawnPoints);
}  // namespace
