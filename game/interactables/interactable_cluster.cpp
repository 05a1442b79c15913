/*
 * Takes a pile member into its slot and lets it out again into the finger's hand. CollectInCluster
 * freezes the member, hangs it under the cluster's group and slides it to the slot; when the slide
 * ends, EndCollectMovement clears the busy flag. ReleaseFromCluster thaws the member, moves it to
 * the current room and passes the drag on to it. AddInteractableToCluster leaves the collecting to
 * the parent cluster.
 */
#include "game/interactables/interactable_cluster.h"

#include "engine/camera/camera.h"
#include "engine/scene/scene.h"
#include "game/core/effects_controller.h"
#include "game/interactables/between_interactables_trigger.h"
#include "game/interactables/interactable.h"
#include "game/interactables/interactable_drag_and_drop.h"
#include "game/interactables/receiver_cluster.h"
#include "game/town/scene_controller.h"

using namespace engine;

namespace {
constexpr float kCollectSeconds = 0.2f;

// While in its cluster a member is frozen and untouchable; out of it, it is solid and touchable again.
void setFrozen(Interactable& interactable, bool frozen) {
    if (RigidBody* body = interactable.rigidbody()) {
        if (frozen) {
            // Gravity goes off here but is not restored on the thaw: a released member is carried
            // without it, and EndDrag switches it on at the drop.
            body->useGravity = false;
            body->setVelocity({});
        }
        body->isKinematic = frozen;
    }
    if (Collider* surface = interactable.surfaceCollider()) surface->setEnabled(!frozen);
    if (BetweenInteractablesTrigger* trigger = interactable.betweenInteractablesTrigger())
        trigger->setEnabled(!frozen);
    if (BoxCollider2D* touch = interactable.touchDetector()) touch->setEnabled(!frozen);
}
}  // namespace

void InteractableCluster::onCreate() {
    m_interactable = getComponent<Interactable>();
}

Interactable* InteractableCluster::interactable() const {
    return m_interactable.get();
}

void InteractableCluster::AddInteractableToCluster() {
    if (ReceiverCluster* cluster = ParentCluster.get()) cluster->CollectInteractableCluster(*this, false);
}

void InteractableCluster::CollectInCluster(Vec3 position, Vec3 rotation, bool isStart) {
    // A member collected before its own creation (an inactive one) finds its hub now.
    if (!m_interactable) m_interactable = getComponent<Interactable>();
    Interactable* member = m_interactable.get();
    ReceiverCluster* cluster = ParentCluster.get();
    SceneObject* group = cluster ? cluster->ClusterGroup.get() : nullptr;
    // Left before anything is changed, so a member with no group to go to keeps its state and
    // IsInCluster is not set by this call.
    if (!member || !group) return;

    // Set at the start of the slide, not at its end: the drag code asks IsInCluster right after
    // collecting, to decide whether the member must fall instead.
    m_isInCluster = true;
    // Makes the drag code refuse the member for the 0.2 s of the slide; EndCollectMovement clears
    // it.
    member->isBusy = true;
    setFrozen(*member, true);

    Transform& root = transform();
    // The slot position is in the group's space, so the group must be the parent before localMove
    // starts.
    root.setParent(&group->transform());
    root.setLocalRotation(Quat{});
    if (SetAsFirstSiblingWhenCollected) root.setAsFirstSibling();

    // A slide still running from an earlier collection would pull against the new one, and its end
    // would clear the busy flag too early.
    m_moveTween.kill();
    m_scaleTween.kill();
    SceneObject* view = member->view();
    if (view) view->transform().setLocalEulerAngles(rotation);

    if (showParticlesAfterCollected && group->activeInHierarchy() && !isStart) {
        Camera* camera = Camera::main();
        // Looked up only when there is a camera, so a non-null effects also means that camera can
        // be used below.
        EffectsController* effects = camera ? EffectsController::instance() : nullptr;
        if (effects)
            effects->ShowSmokeParticles(
                camera->worldToScreenPoint(group->transform().transformPoint(position)));
    }

    // The member may be destroyed during the slide; the weak handle then turns the callback into
    // nothing.
    Weak<InteractableCluster> self(this);
    m_moveTween = tween::localMove(root, position, kCollectSeconds).ease(Ease::InOutQuad).onComplete([self] {
        if (InteractableCluster* landed = self.get()) landed->EndCollectMovement();
    });
    // In the cluster the view stands at scale 1, whatever size it had when it came in.
    if (view)
        m_scaleTween = tween::scale(view->transform(), Vec3::one(), kCollectSeconds).ease(Ease::InOutQuad);
}

void InteractableCluster::EndCollectMovement() {
    if (Interactable* member = m_interactable.get()) member->isBusy = false;
    ReceiverCluster* cluster = ParentCluster.get();
    // Hidden only now, so that the slide into the cluster is seen first.
    if (cluster && cluster->HideMembers) object().setActive(false);
}

void InteractableCluster::ReleaseFromCluster(PointerEventData& pointerEvent) {
    Interactable* member = m_interactable.get();
    if (!member) return;
    m_isInCluster = false;
    setFrozen(*member, false);

    // Out of the group, or the next pull would find it there again; with no grid (a bare
    // scene) it goes to the scene root.
    SceneController* grid = SceneController::instance();
    RoomController* room = grid ? grid->GetActualRoom() : nullptr;
    transform().setParent(room ? &room->transform() : nullptr);

    // The drag part sits on the touch detector's object, so the gesture goes there and not to the
    // root. setFrozen has already switched that collider back on.
    if (BoxCollider2D* touch = member->touchDetector())
        InteractableDragAndDrop::TransferTouch(pointerEvent, touch->object());
}

namespace {
const auto kInteractableClusterFields =
    registerComponent<InteractableCluster>()
        .field("ParentCluster", &InteractableCluster::ParentCluster)
        .field("SetAsFirstSiblingWhenCollected", &InteractableCluster::SetAsFirstSiblingWhenCollected)
        .field("HideAfterCollected", &InteractableCluster::HideAfterCollected)
        .field("showParticlesAfterCollected", &InteractableCluster::showParticlesAfterCollected);
}  // namespace

namespace {
const int kInteractableClusterAbility = Interactable::RegisterAbilityOnRoot<InteractableCluster>();
}  // namespace

InteractableCluster* Interactable::cluster() const {
    return ability<InteractableCluster>(kInteractableClusterAbility);
}
