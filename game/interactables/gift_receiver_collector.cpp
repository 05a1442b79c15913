/*
 * Wraps a dropped toy in a gift box and lets it out again on a tap. OnDragEndedOverThis stores the
 * toy in m_collectable, shrinks it into the box and pops the box up; isBusy blocks the tap until
 * that has finished. OnTapOnGift releases the toy and puts the box, switched off, back where it
 * started, ready for another toy.
 */
#include "game/interactables/gift_receiver_collector.h"

#include "engine/camera/camera.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween.h"
#include "game/core/effects_controller.h"
#include "game/core/game_manager.h"
#include "game/core/scene_sound.h"
#include "game/fixtures/toy_store_gift.h"
#include "game/interactables/interactable.h"
#include "game/interactables/interactable_collectable.h"

using namespace engine;

namespace {
constexpr float kWrapSeconds = 0.4f;
constexpr Vec3 kOpeningPush{0, 100, -100};
}  // namespace

void GiftReceiverCollector::onCreate() {
    m_interactable = object().getComponentInParent<Interactable>();
    if (!m_interactable)
        log::error(object().path(),
                   ": a GiftReceiverCollector needs an Interactable on its object or an ancestor");
}

void GiftReceiverCollector::onStart() {
    Interactable* gift = m_interactable.get();
    // Remembered because OnTapOnGift returns the box to this place after it has been carried
    // around.
    m_initialPosition = gift ? gift->transform().position() : transform().position();
}

// Holds one toy at a time; a second is refused until OnTapOnGift empties the slot.
bool GiftReceiverCollector::StoreInteractable(InteractableCollectable& collectable) {
    if (m_collectable) return false;
    m_collectable = &collectable;
    return true;
}

bool GiftReceiverCollector::OnDragEndedOverThis(Interactable& item) {
    InteractableCollectable* collectable = item.collectable();
    Interactable* gift = m_interactable.get();
    SceneObject* view = gift ? gift->view() : nullptr;
    // These checks come before storing, so a refused item leaves the slot free. The Contains test
    // matters because the toy is later parented under this gift's view.
    if (!collectable || !view || collectable->Contains(object())) return false;
    if (!StoreInteractable(*collectable)) return false;
    gift->isBusy = true;
    collectable->EnterCollector();
    Transform& t = item.transform();
    t.setLocalRotation(Quat::identity());
    tween::jump(t, view->transform().position(), 1, 1, kWrapSeconds);
    Weak<Interactable> wrapped(&item);
    // Full scale is restored only after the toy is inactive, so it is not seen growing back and is
    // no longer half size when it comes out.
    tween::scale(t, 0.5f, kWrapSeconds).onComplete([wrapped] {
        if (Interactable* inside = wrapped.get()) {
            inside->object().setActive(false);
            inside->transform().setLocalScale(Vec3::one());
        }
    });
    // The box pops up out of nothing once the toy has gone in.
    view->setActive(false);
    // Starts wide and flat, so the elastic tween to 1 makes the box spring upwards.
    view->transform().setLocalScale({1.3f, 0.3f, 1.3f});
    Weak<SceneObject> box(view);
    Weak<Interactable> self(gift);
    // Waits out the 0.4 s the toy needs to go in, then takes 0.5 s, so the gift is busy for about
    // 0.9 s after the drop.
    tween::scale(view->transform(), 1.0f, 0.5f)
        .delay(kWrapSeconds)
        .ease(Ease::OutElastic)
        .onStart([box] {
            if (box) box->setActive(true);
        })
        .onComplete([box, wrapped, self] {
            Interactable* inside = wrapped.get();
            // Under the view, the toy travels with the box wherever it is carried.
            if (inside && box) inside->transform().setParent(&box->transform());
            if (self) self->isBusy = false;
        });
    return true;
}

void GiftReceiverCollector::OnTapOnGift() {
    Interactable* gift = m_interactable.get();
    InteractableCollectable* collectable = m_collectable.get();
    // A tap counts only on a filled box that has finished wrapping and is not being worn.
    if (!gift || gift->isBusy || isWearing || !collectable) return;
    if (ToyStoreGift* toyStoreGift = object().getComponentInParent<ToyStoreGift>()) toyStoreGift->ResetGift();
    GameManager::PlaySound(&SceneSound::OnSmoke);
    // The toy must leave before the box is switched off below, as it was parented under the box's
    // view.
    collectable->LeaveCollector(kOpeningPush);
    m_collectable.reset();
    if (Camera* camera = Camera::main())
        if (EffectsController* effects = EffectsController::instance())
            effects->ShowSmokeParticles(camera->worldToScreenPoint(transform().position()));
    gift->object().setActive(false);
    if (Collider* between = gift->betweenInteractablesCollider()) between->setEnabled(false);
    Transform& t = gift->transform();
    t.setPosition(m_initialPosition);
    // Back in its group, the box can be offered again by a counter whose giftsGroup is that same
    // object. With no group set it keeps its present parent.
    if (SceneObject* group = startingGroup.get()) t.setParent(&group->transform());
}

namespace {
const auto kGiftReceiverCollectorFields = registerComponent<GiftReceiverCollector>()
                                              .field("startingGroup", &GiftReceiverCollector::startingGroup)
                                              .operation("OnTapOnGift", &GiftReceiverCollector::OnTapOnGift);
}  // namespace
