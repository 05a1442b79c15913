/*
 * Plays a pouring gesture on the item's view with two overlapping pairs of tweens: one tilts and
 * lifts it, the other, started with a delay, turns it to EndServingRotation and lowers it to its
 * local origin. IsBusy is raised at the start and dropped when the final rotation completes, so a
 * second request during a pour does nothing. Cancelling stops all four tweens and drops the flag
 * itself.
 */
#include "game/interactables/interactable_serving.h"

#include "engine/scene/scene.h"
#include "game/interactables/interactable.h"

using namespace engine;

namespace {
constexpr float kTiltSeconds = 0.2f;
// Counted from the start of the gesture, not from the end of the tilt: the tilt ends at 0.2 s, the
// return begins at 0.4 s and ends at 0.8 s.
constexpr float kHoldSeconds = 0.4f;
constexpr float kBackSeconds = 0.4f;
const Vec3 kPouringLift{0, 0.5f, 0};
}  // namespace

void InteractableServing::onStart() {
    m_interactable = getComponent<Interactable>();
}

void InteractableServing::ShowServingTransition() {
    if (IsBusy) return;
    Interactable* interactable = m_interactable.get();
    SceneObject* view = interactable ? interactable->view() : nullptr;
    // Without a picture there is no gesture to end, and the jug would stay busy for good.
    if (!view) return;
    IsBusy = true;
    Transform& t = view->transform();
    m_firstRotation = tween::localRotate(t, ServingRotation, kTiltSeconds);
    m_firstMove = tween::localMove(t, kPouringLift, kTiltSeconds);
    // The callback runs long after this method returns, so it holds a weak handle and checks it
    // before touching the flag.
    Weak<InteractableServing> self(this);
    m_finalRotation =
        tween::localRotate(t, EndServingRotation, kBackSeconds).delay(kHoldSeconds).onComplete([self] {
            if (self) self->IsBusy = false;
        });
    m_finalMove = tween::localMove(t, Vec3{}, kBackSeconds).delay(kHoldSeconds);
}

void InteractableServing::CancelServingTransition() {
    for (TweenHandle* running : {&m_firstRotation, &m_finalRotation, &m_firstMove, &m_finalMove}) {
        running->kill(false);
        *running = {};
    }
    IsBusy = false;
    Interactable* interactable = m_interactable.get();
    if (SceneObject* view = interactable ? interactable->view() : nullptr)
        view->transform().setLocalPosition({});
}

namespace {
const auto kInteractableServingFields =
    registerComponent<InteractableServing>()
        .field("ServingRotation", &InteractableServing::ServingRotation)
        .field("EndServingRotation", &InteractableServing::EndServingRotation)
        .field("hasContent", &InteractableServing::hasContent)
        .field("drinkType", &InteractableServing::drinkType);
}  // namespace

namespace {
const int kInteractableServingAbility = Interactable::RegisterAbilityOnRoot<InteractableServing>();
}  // namespace

InteractableServing* Interactable::serving() const {
    return ability<InteractableServing>(kInteractableServingAbility);
}
