/*
 * Moves an item into and out of a storage slot. Storing makes its body kinematic and its surface a
 * trigger, stops running tweens, then glides the root to the slot while the view takes the stored
 * scale and rotation. Releasing restores the physics and shifts the item towards the camera. The
 * stored flag joins the two halves, since a release without it does nothing; the owners are set
 * separately, through SetOwners.
 */
#include "game/interactables/interactable_storable.h"

#include "engine/camera/camera.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween.h"
#include "game/interactables/interactable.h"
#include "game/interactables/interactable_serving.h"
#include "game/interactables/receiver_storable.h"
#include "game/town/door.h"

using namespace engine;

namespace {
constexpr float kSnapSeconds = 0.1f;
constexpr float kLiftTowardsViewer = 2;

// `from` moved `maxDistance` straight towards `to`, without passing it.
Vec3 moveTowards(Vec3 from, Vec3 to, float maxDistance) {
    Vec3 way = to - from;
    float length = way.length();
    // With the target 10 units away and a limit of 2, the way is scaled by 0.2. A target within
    // the limit is returned as it is, which also keeps two equal points from causing a division by
    // zero.
    return length <= maxDistance ? to : from + way * (maxDistance / length);
}
}  // namespace

void InteractableStorable::onCreate() {
    m_interactable = getComponent<Interactable>();
}

bool InteractableStorable::CanBeDragged() const {
    Door* door = m_doorOwner.get();
    // An item with no door, or whose door has been destroyed, can be dragged even while stored.
    return !(m_isStored && door && !door->GetIfDoorOpen());
}

void InteractableStorable::StoreInPosition(Vec3 storePosition, bool isStoredOnStart) {
    snapInto(storePosition, RotationOnStored, isStoredOnStart);
}

void InteractableStorable::StoreInPositionAndRotation(Vec3 storePosition, Vec3 storeRotation,
                                                      bool isStoredOnStart) {
    snapInto(storePosition, storeRotation, isStoredOnStart);
}

void InteractableStorable::snapInto(Vec3 storePosition, Vec3 viewRotation, bool isStoredOnStart) {
    Interactable* item = m_interactable.get();
    if (!item) return;
    // Busy lasts for the glide, so each way out below has to clear it: at once for an item stored
    // on start, otherwise when the move completes.
    item->isBusy = true;
    m_isStored = true;
    if (RigidBody* body = item->rigidbody()) {
        // A kinematic body is not moved by gravity or collisions, so the tween alone decides where
        // the item goes; clearing the velocity drops what the drag left behind.
        body->isKinematic = true;
        body->setVelocity({});
    }
    if (Collider* surface = item->surfaceCollider()) surface->isTrigger = true;
    Transform& root = item->transform();
    SceneObject* view = item->view();
    // A pour still running would otherwise be cut off with the picture lifted and the pot busy.
    if (InteractableServing* serving = item->serving()) serving->CancelServingTransition();
    // Older tweens must go before the new ones are created: a move still running would pull
    // against the glide, and killing later would take the glide too.
    tween::killAll(root);
    if (view) tween::killAll(view->transform());
    // An item stored on start keeps the position and pose it already has; only its flags and
    // physics change.
    if (isStoredOnStart) {
        item->isBusy = false;
        return;
    }
    Weak<Interactable> target(item);
    // The item's own offset is added to the slot: a slot at (1, 2, 0) with an offset of (0, 0.5,
    // 0) brings the root to (1, 2.5, 0).
    tween::move(root, storePosition + PositionOnStored, kSnapSeconds).onComplete([target] {
        if (Interactable* stored = target.get()) stored->isBusy = false;
    });
    if (view) {
        tween::scale(view->transform(), ScaleOnStored, kSnapSeconds);
        tween::localRotate(view->transform(), viewRotation, kSnapSeconds);
    }
}

void InteractableStorable::ReleaseFromStoring() {
    Interactable* item = m_interactable.get();
    // A free item has nothing to leave; lifting it would only throw it about.
    if (!item || !m_isStored) return;
    ReceiverStorable* receiver = receiverOwner.get();
    // The receiver is told first, while the item still counts as stored and still has its owners
    // and its place.
    if (receiver) receiver->OnReleasedStorable(*item);
    Transform& root = item->transform();
    Vec3 position = root.position();
    // The shift is 2 units along the line to the camera, or less if the camera is nearer. The
    // receiver's own z offset is added after it, so it is not part of that limit.
    if (Camera* camera = Camera::main())
        position = moveTowards(position, camera->transform().position(), kLiftTowardsViewer);
    if (receiver) position.z += receiver->releasePositionInZ;
    receiverOwner.reset();
    m_doorOwner.reset();
    root.setPosition(position);
    // Physics is given back only after the new position is set, so the body wakes outside the
    // slot.
    if (RigidBody* body = item->rigidbody()) body->isKinematic = false;
    if (Collider* surface = item->surfaceCollider()) surface->isTrigger = false;
    m_isStored = false;
}

void InteractableStorable::SetOwners(ReceiverStorable* receiver, Door* door) {
    // Both are held weakly: the item does not keep them alive, and a destroyed owner reads as
    // null.
    receiverOwner = receiver;
    m_doorOwner = door;
}

Interactable* InteractableStorable::interactable() const {
    return m_interactable.get();
}

Door* InteractableStorable::doorOwner() const {
    return m_doorOwner.get();
}

namespace {
// The text names are separate from the enumerators, and the first pair differs: "NULL" is read as
// StorableSize::NONE.
const bool kStorableSizes = registerEnum<StorableSize>({{"NULL", StorableSize::NONE},
                                                        {"SMALL", StorableSize::SMALL},
                                                        {"MEDIUM", StorableSize::MEDIUM},
                                                        {"BIG", StorableSize::BIG},
                                                        {"EXTRA_LARGE", StorableSize::EXTRA_LARGE},
                                                        {"BOOK", StorableSize::BOOK}});
const auto kInteractableStorableFields =
    registerComponent<InteractableStorable>()
        .field("PositionOnStored", &InteractableStorable::PositionOnStored)
        .field("RotationOnStored", &InteractableStorable::RotationOnStored)
        .field("ScaleOnStored", &InteractableStorable::ScaleOnStored)
        .field("Size", &InteractableStorable::Size)
        .field("OrderInReceiver", &InteractableStorable::OrderInReceiver);
}  // namespace

namespace {
const int kInteractableStorableAbility = Interactable::RegisterAbilityOnRoot<InteractableStorable>();
}  // namespace

InteractableStorable* Interactable::storable() const {
    return ability<InteractableStorable>(kInteractableStorableAbility);
}
