/*
 * Switches an item between two states: a free physical object, and a passenger that rides on a
 * character's body-part pivot with its physics and touch box turned off. OnWearing makes the
 * change one way and ReleaseFromWearing undoes it, while onLateUpdate keeps the touch box upright
 * in between. They share m_isWeared, the wearer, the pivot and the body part, and they act on the
 * Interactable that onCreate looked up, doing nothing without one.
 */
#include "game/characters/interactable_wearable.h"

#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "game/characters/character.h"
#include "game/characters/room_let_go_into.h"
#include "game/characters/wearable_events.h"
#include "game/interactables/change_transform_on_drag.h"
#include "game/interactables/interactable.h"
#include "game/interactables/interactable_drag_and_drop.h"
#include "game/town/room_controller.h"

using namespace engine;

namespace {
// At or below this length a position gives no usable direction, so the push becomes zero instead
// of a division by almost nothing.
constexpr float kNoDirection = 0.00001f;

void setObjectActive(Collider* collider, bool on) {
    if (collider) collider->object().setActive(on);
}
}  // namespace

// Looked up once and kept. The events component is optional, so its pointer is tested before each
// use.
void InteractableWearable::onCreate() {
    m_interactable = getComponent<Interactable>();
    m_wearableEvents = getComponent<IWearableEvents>();
}

// The position goes on the root, but scale and rotation go on the view, so the root carries no
// wearing scale of its own. The IsWearableOn flags are not consulted here; the caller has to pick
// an allowed part.
void InteractableWearable::OnWearing(Character& character, SceneObject& bodyPivot,
                                     CharacterBodyPart bodyPart) {
    Interactable* interactable = m_interactable.get();
    if (!interactable) return;
    interactable->SetBusy(true);
    if (BoxCollider2D* touch = interactable->touchDetector()) touch->setEnabled(false);
    m_characterWhoWearsThis = &character;
    m_bodyPivot = &bodyPivot;
    m_bodyPart = bodyPart;
    // The hand pose is the fallback for any part other than WholeBody or Head. With the default
    // settings an item in the hand is shown at scale 0.7, and one on the head at 1.
    Vec3 position = PositionOnWearingHand, rotation = RotationOnWearingHand, scale = ScaleOnWearingHand;
    if (bodyPart == CharacterBodyPart::WholeBody) {
        position = PositionOnWearingBody, rotation = RotationOnWearingBody, scale = ScaleOnWearingBody;
    } else if (bodyPart == CharacterBodyPart::Head) {
        position = PositionOnWearingHead, rotation = RotationOnWearingHead, scale = ScaleOnWearingHead;
    }
    // Listeners hear of it before the item moves: it is still under its old parent and IsWeared is
    // not yet set by this call.
    if (m_wearableEvents) m_wearableEvents->OnWearing();
    Transform& root = interactable->transform();
    root.setParent(&bodyPivot.transform(), false);
    root.setLocalPosition(position);
    if (SceneObject* view = interactable->view()) {
        view->transform().setLocalScale(scale);
        view->transform().setLocalEulerAngles(rotation);
    }
    m_isWeared = true;
    // Made kinematic and stopped, so that neither gravity nor leftover speed pulls the item off
    // its pivot.
    if (RigidBody* body = interactable->rigidbody()) {
        body->isKinematic = true;
        body->setVelocity({});
    }
    setObjectActive(interactable->betweenInteractablesCollider(), false);
    if (Collider* surface = interactable->surfaceCollider()) surface->isTrigger = true;
}

// Returns at once for an item that is not worn, so a second release changes nothing.
void InteractableWearable::ReleaseFromWearing(bool releaseWithForce) {
    Interactable* interactable = m_interactable.get();
    if (!interactable || !m_isWeared) return;
    interactable->SetBusy(false);
    if (m_wearableEvents) m_wearableEvents->OnReleaseFromWearing();
    // Copied before the fields are cleared, because the wearer is told last. Inside
    // OnReleasedWearable the item already reports no wearer and part None, while IsWeared is still
    // true.
    CharacterBodyPart part = m_bodyPart;
    Character* wearer = m_characterWhoWearsThis.get();
    m_characterWhoWearsThis = nullptr;
    m_bodyPivot = nullptr;
    m_bodyPart = CharacterBodyPart::None;
    if (wearer) wearer->OnReleasedWearable(part);

    Transform& root = interactable->transform();
    RoomController* room = RoomLetGoInto(wearer ? &wearer->object() : nullptr);
    SceneObject* group = room ? room->interactablesGroup() : nullptr;
    // Without a room to fall into it stays among the scene's roots rather than on the wearer.
    root.setParent(group ? &group->transform() : nullptr, true);
    // Clears any size or tilt the root picked up from the wearer. The position is left alone, and
    // the push below reads it.
    root.setLocalScale({1, 1, 1});
    root.setLocalRotation(Quat::identity());
    m_isWeared = false;
    BoxCollider2D* touch = interactable->touchDetector();
    // onLateUpdate stops levelling the touch box once m_isWeared is false, so its own rotation is
    // reset here.
    if (touch) touch->transform().setLocalRotation(Quat::identity());
    restoreViewPose(releaseWithForce);
    RigidBody* body = interactable->rigidbody();
    if (body) body->isKinematic = false;
    if (Collider* surface = interactable->surfaceCollider()) surface->isTrigger = false;
    setObjectActive(interactable->betweenInteractablesCollider(), true);
    // The body must be non-kinematic by now, or the force would have no effect. The direction
    // comes from the item's position in its new parent, and the negative constants turn it back
    // towards that parent's origin: at (3, 4, 0) the length is 5, the direction (0.6, 0.8, 0) and
    // the force (-60, -160, 0).
    if (releaseWithForce && body) {
        Vec3 p = root.localPosition();
        float length = p.length();
        Vec3 n = length > kNoDirection ? p / length : Vec3{};
        body->addForce({kDisplacedForceX * n.x, kDisplacedForceY * n.y, kDisplacedForceZ * n.z});
    }
    if (touch) touch->setEnabled(true);
}

// Expects m_interactable to be set, which ReleaseFromWearing has checked. A forced release uses
// the end-of-drag pose if the item has one; otherwise the view gets back its initial rotation and
// scale. Its position needs no restoring then, since OnWearing does not move the view.
void InteractableWearable::restoreViewPose(bool releaseWithForce) {
    Interactable& interactable = *m_interactable;
    InteractableDragAndDrop* drag = interactable.dragAndDrop();
    SceneObject* view = interactable.view();
    if (!drag || !view) return;
    ChangeTransformOnDrag* pose = interactable.getComponent<ChangeTransformOnDrag>();
    Transform& v = view->transform();
    if (releaseWithForce && pose) {
        v.setLocalPosition(pose->PositionOnEndDrag);
        v.setLocalEulerAngles(pose->RotationOnEndDrag);
        v.setLocalScale(pose->ScaleOnEndDrag);
    } else {
        v.setLocalEulerAngles(drag->GetViewInitialRotation());
        v.setLocalScale(drag->GetViewInitialScale());
    }
}

// The 2D touch box stays upright whatever the wearer does.
void InteractableWearable::onLateUpdate() {
    if (!m_isWeared) return;
    Interactable* interactable = m_interactable.get();
    // Sets the world rotation, not the local one, to cancel the tilt that comes down from the
    // pivot. The pivot can turn again, so this is repeated every frame.
    if (BoxCollider2D* touch = interactable ? interactable->touchDetector() : nullptr)
        touch->transform().setRotation(Quat::identity());
}

Character* InteractableWearable::characterWhoWearsThis() const {
    return m_characterWhoWearsThis.get();
}

Interactable* InteractableWearable::interactable() const {
    return m_interactable.get();
}

namespace {
// Only the settings are registered; who wears the item, and where, is runtime state.
const auto kInteractableWearableFields =
    registerComponent<InteractableWearable>()
        .field("IsWearableOnHead", &InteractableWearable::IsWearableOnHead)
        .field("IsWearableOnHand", &InteractableWearable::IsWearableOnHand)
        .field("IsWearableOnBody", &InteractableWearable::IsWearableOnBody)
        .field("PositionOnWearingHand", &InteractableWearable::PositionOnWearingHand)
        .field("RotationOnWearingHand", &InteractableWearable::RotationOnWearingHand)
        .field("ScaleOnWearingHand", &InteractableWearable::ScaleOnWearingHand)
        .field("PositionOnWearingHead", &InteractableWearable::PositionOnWearingHead)
        .field("RotationOnWearingHead", &InteractableWearable::RotationOnWearingHead)
        .field("ScaleOnWearingHead", &InteractableWearable::ScaleOnWearingHead)
        .field("PositionOnWearingBody", &InteractableWearable::PositionOnWearingBody)
        .field("RotationOnWearingBody", &InteractableWearable::RotationOnWearingBody)
        .field("ScaleOnWearingBody", &InteractableWearable::ScaleOnWearingBody)
        .field("HideHair", &InteractableWearable::HideHair)
        .field("babyCanCatchIt", &InteractableWearable::babyCanCatchIt);
}  // namespace

namespace {
// Filled in during static initialisation, so wearable() must not be called from another file's
// static initialiser, where this could still be zero.
const int kInteractableWearableAbility = Interactable::RegisterAbilityOnRoot<InteractableWearable>();
}  // namespace

InteractableWearable* Interactable::wearable() const {
    return ability<InteractableWearable>(kInteractableWearableAbility);
}
