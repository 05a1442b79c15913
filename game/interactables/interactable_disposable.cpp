/*
 * Throws an object away in one of three ways: into its cluster, out and back by a respawn, or out
 * for good. The respawn is a chain linked by tween completions: Die stops the object,
 * DieAndRespawn shrinks its view, Respawn takes it home and grows it, and AfterRespawn gives it
 * back its physics. The busy flag set in Die lasts through the whole chain, so the drag code
 * refuses the object until it has grown back.
 */
#include "game/interactables/interactable_disposable.h"

#include "engine/core/random.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween.h"
#include "game/interactables/dispose_events.h"
#include "game/interactables/interactable.h"
#include "game/interactables/interactable_cluster.h"
#include "game/interactables/interactable_drag_and_drop.h"

using namespace engine;

namespace {
constexpr float kShrinkSeconds = 0.2f;
constexpr float kLongestRespawnWait = 0.5f;
constexpr float kGrowSeconds = 0.5f;
// Thinner than it is tall: the view grows from 0.4 to 1 in width and depth, but only from 0.8 to 1
// in height.
const Vec3 kSproutScale{0.4f, 0.8f, 0.4f};
}  // namespace

void InteractableDisposable::onStart() {
    m_interactable = getComponent<Interactable>();
    m_cluster = getComponent<InteractableCluster>();
    m_disposeEvents.clear();
    // Plain pointers, gathered once: a listener must be on the object when it starts and stay
    // there as long as this part may call it.
    object().getComponents(m_disposeEvents);
}

void InteractableDisposable::Dispose() {
    // Cluster membership is asked first and wins over RespawnAfterDispose, which is true by
    // default.
    if (InteractableCluster* member = m_cluster.get()) {
        member->AddInteractableToCluster();
        if (member->HideAfterCollected) object().setActive(false);
    } else if (RespawnAfterDispose) {
        DieAndRespawn();
    } else {
        Die();
    }
    // Told last, when a respawn has only begun its shrink. HideOnDispose thus acts after
    // DieAndRespawn has switched the object on, and leaves it off.
    for (IDisposeEvents* listener : m_disposeEvents) listener->OnDispose();
}

void InteractableDisposable::Die() {
    if (Interactable* interactable = m_interactable.get()) {
        interactable->isBusy = true;
        if (RigidBody* body = interactable->rigidbody()) {
            body->isKinematic = true;
            body->setVelocity({});
        }
        if (Collider* surface = interactable->surfaceCollider()) surface->isTrigger = true;
        // The view and the root carry tweens of their own, such as a pose change and a jump home;
        // one left running would fight the respawn over the same transforms.
        if (SceneObject* view = interactable->view()) tween::killAll(*view);
    }
    tween::killAll(object());
    object().setActive(false);
}

void InteractableDisposable::DieAndRespawn() {
    Die();
    // Back at once, frozen where it was dropped, for the shrink to be seen.
    object().setActive(true);
    Interactable* interactable = m_interactable.get();
    SceneObject* view = interactable ? interactable->view() : nullptr;
    if (!view) return;
    Weak<InteractableDisposable> self(this);
    tween::scale(view->transform(), Vec3{}, kShrinkSeconds).onComplete([self] {
        if (self) self->Respawn();
    });
}

void InteractableDisposable::Respawn() {
    // A dispose listener may have switched the object off since the shrink began.
    object().setActive(true);
    Interactable* interactable = m_interactable.get();
    SceneObject* view = interactable ? interactable->view() : nullptr;
    if (!view) return;
    if (InteractableDragAndDrop* drag = interactable->dragAndDrop()) {
        // The move home happens while the view is shrunk to nothing, so the jump is not seen.
        transform().setPosition(drag->GetInitialPosition());
        view->transform().setLocalEulerAngles(drag->GetViewInitialRotation());
    }
    // Hidden through the random wait, or the small view would already stand there. With a wait of
    // 0.3 s it appears at 0.3 s and is full-grown at 0.8 s; the longest case takes 1 s.
    view->setActive(false);
    view->transform().setLocalScale(kSproutScale);
    Weak<InteractableDisposable> self(this);
    Weak<SceneObject> grown(view);
    tween::scale(view->transform(), Vec3::one(), kGrowSeconds)
        .ease(Ease::OutElastic)
        .delay(engine::random().range(0.0f, kLongestRespawnWait))
        .onStart([grown] {
            if (grown) grown->setActive(true);
        })
        .onComplete([self] {
            if (self) self->AfterRespawn();
        });
}

void InteractableDisposable::AfterRespawn() {
    Interactable* interactable = m_interactable.get();
    if (!interactable) return;
    if (RigidBody* body = interactable->rigidbody()) {
        body->isKinematic = false;
        // Goes back to the value read at creation, not simply to true, so an object that started
        // without gravity hangs in its place again.
        body->useGravity = interactable->useGravityOnStart();
    }
    if (Collider* surface = interactable->surfaceCollider()) surface->isTrigger = false;
    // Cleared last, once the body and surface are back to normal, because from here the drag code
    // no longer refuses the object as busy.
    interactable->isBusy = false;
}

namespace {
const auto kInteractableDisposableFields = registerComponent<InteractableDisposable>().field(
    "RespawnAfterDispose", &InteractableDisposable::RespawnAfterDispose);
}  // namespace

namespace {
const int kInteractableDisposableAbility = Interactable::RegisterAbilityOnRoot<InteractableDisposable>();
}  // namespace

InteractableDisposable* Interactable::disposable() const {
    return ability<InteractableDisposable>(kInteractableDisposableAbility);
}
