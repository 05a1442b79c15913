/*
 * Runs a container that takes dropped collectables into a fixed number of places and gives them
 * back on a tap. A drop stores the item, marks the bag busy, shrinks the item into the bag's view
 * and squashes that view. When the squash ends, CheckIfCloseBag either clears the busy flag at
 * once or plays the closing hop and clears it afterwards. That flag, held on the Interactable
 * found in onCreate, keeps further drops and taps out while the tweens run.
 */
#include "game/interactables/receiver_collector.h"

#include "engine/camera/camera.h"
#include "engine/core/random.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween.h"
#include "game/core/effects_controller.h"
#include "game/core/game_manager.h"
#include "game/core/scene_sound.h"
#include "game/fixtures/toy_store_gift.h"
#include "game/interactables/interactable.h"
#include "game/interactables/interactable_cluster.h"
#include "game/interactables/interactable_collectable.h"

using namespace engine;

namespace {
constexpr float kSwallowSeconds = 0.4f;
constexpr float kThrowUp = 100;
constexpr float kThrowSideways = 50;

void setActive(const Weak<SceneObject>& object, bool on) {
    if (SceneObject* o = object.get()) o->setActive(on);
}
}  // namespace

void ReceiverCollector::onCreate() {
    m_interactable = object().getComponentInParent<Interactable>();
    if (!m_interactable)
        log::error(object().path(),
                   ": a ReceiverCollector needs an Interactable on its object or an ancestor");
    // CheckIfCloseBag reads m_collectables.back(), which is undefined on an empty vector, and a
    // negative count would become a huge size in assign. So 0 or -2 is raised to 1 before the
    // places are made.
    if (numCollectablesAllowed < 1) {
        log::error(object().path(), ": numCollectablesAllowed is ", numCollectablesAllowed,
                   "; a bag has at least 1 place");
        numCollectablesAllowed = 1;
    }
    m_collectables.assign(numCollectablesAllowed, {});
}

bool ReceiverCollector::StoreInteractable(InteractableCollectable& collectable) {
    for (auto& place : m_collectables)
        if (!place) {
            place = &collectable;
            return true;
        }
    return false;
}

bool ReceiverCollector::OnDragEndedOverThis(Interactable& item) {
    InteractableCollectable* collectable = item.collectable();
    Interactable* bag = m_interactable.get();
    SceneObject* view = bag ? bag->view() : nullptr;
    if (!collectable || !view || bag->isBusy || collectable->Contains(object())) return false;
    // Storing comes after the other checks because it already changes state: a refusal above
    // leaves the places untouched.
    if (!StoreInteractable(*collectable)) return false;
    bag->isBusy = true;
    collectable->EnterCollector();
    Transform& t = item.transform();
    t.setParent(&view->transform());
    t.setLocalRotation(Quat::identity());
    tween::jump(t, view->transform().position(), 1, 1, kSwallowSeconds);
    // The item may be destroyed before the tween ends, so the callback holds it weakly and looks
    // it up again.
    Weak<Interactable> swallowed(&item);
    tween::scale(t, Vec3::zero(), kSwallowSeconds).onComplete([swallowed] {
        Interactable* inside = swallowed.get();
        if (!inside) return;
        // Hidden first and only then set back to full size, so the item does not flash up inside
        // the bag and is not left at zero scale.
        inside->object().setActive(false);
        inside->transform().setLocalScale(Vec3::one());
        GameManager::PlaySound(&SceneSound::onStoreOnBag);
    });
    squashView(*view);
    return true;
}

void ReceiverCollector::squashView(SceneObject& view) {
    Transform& t = view.transform();
    // Timed against the swallow of 0.4 s: the view flattens from 0.3 to 0.4 s, just as the item
    // vanishes, then springs back until 0.9 s, when CheckIfCloseBag runs.
    tween::scale(t, {1.2f, 0.8f, 1.2f}, 0.1f).delay(0.3f).ease(Ease::OutQuint);
    Weak<ReceiverCollector> self(this);
    tween::scale(t, 1.0f, 0.5f).delay(0.4f).ease(Ease::OutElastic).onComplete([self] {
        if (self) self->CheckIfCloseBag();
    });
}

void ReceiverCollector::CheckIfCloseBag() {
    Interactable* bag = m_interactable.get();
    if (!bag) return;
    SceneObject* view = bag->view();
    // Places fill from the first free one, so the last is filled exactly when all are.
    if (!m_collectables.back() || !view) {
        bag->isBusy = false;
        return;
    }
    setActive(emptyView, false);
    setActive(fullView, true);
    GameManager::PlaySound(&SceneSound::onBagFull);
    Transform& t = view->transform();
    tween::localMoveY(t, 0.5f, 0.2f).ease(Ease::OutQuint);
    Weak<Interactable> closing(bag);
    // The drop waits out the 0.2 s rise, so the bag stays busy for about 0.8 s more after its last
    // item.
    tween::localMoveY(t, 0.0f, 0.6f).delay(0.2f).ease(Ease::OutBounce).onComplete([closing] {
        if (Interactable* b = closing.get()) b->isBusy = false;
    });
}

void ReceiverCollector::OnTapOnBag() {
    Interactable* bag = m_interactable.get();
    if (!bag || bag->isBusy) return;
    if (ToyStoreGift* gift = object().getComponentInParent<ToyStoreGift>()) gift->FreeCounter();
    int released = 0;
    for (auto& place : m_collectables) {
        InteractableCollectable* collectable = place.get();
        // Emptied even when the item no longer exists, so a reused bag starts with all its places
        // free; only living items count as released.
        place.reset();
        if (!collectable) continue;
        Random& dice = engine::random();
        collectable->LeaveCollector({dice.range(-kThrowSideways, kThrowSideways), kThrowUp,
                                     dice.range(-kThrowSideways, kThrowSideways)});
        ++released;
    }
    if (Camera* camera = Camera::main())
        if (EffectsController* effects = EffectsController::instance())
            effects->ShowSmokeParticles(camera->worldToScreenPoint(transform().position()));
    bag->object().setActive(false);
    InteractableCluster* cluster = bag->cluster();
    if (released > 0) {
        // A bag that came from no pile is gone for good.
        if (!cluster) return;
        GameManager::PlaySound(&SceneSound::onOpenBag);
    }
    // A bag tapped while empty gets here without the opening sound and still goes back to its
    // cluster. Its look is set to empty as well, so that a reused bag does not show as full.
    if (cluster) cluster->AddInteractableToCluster();
    setActive(emptyView, true);
    setActive(fullView, false);
}

namespace {
const auto kReceiverCollectorFields =
    registerComponent<ReceiverCollector>()
        .field("emptyView", &ReceiverCollector::emptyView)
        .field("fullView", &ReceiverCollector::fullView)
        .field("numCollectablesAllowed", &ReceiverCollector::numCollectablesAllowed)
        .operation("OnTapOnBag", &ReceiverCollector::OnTapOnBag);
}  // namespace
