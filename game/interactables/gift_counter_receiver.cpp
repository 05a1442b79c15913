#include "game/interactables/gift_counter_receiver.h"

#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween.h"
#include "game/core/game_manager.h"
#include "game/core/scene_sound.h"
#include "game/fixtures/toy_store_gift.h"
#include "game/interactables/gift_receiver_collector.h"
#include "game/interactables/interactable.h"
#include "game/town/scene_controller.h"

using namespace engine;

namespace {
constexpr float kWarpSoundDelay = 0.3f;

// Waiting gifts are switched on one by one until one takes the toy.
GiftReceiverCollector* giftTaking(SceneObject& group, Interactable& item) {
    for (int i = 0; i < group.childCount(); ++i) {
        SceneObject& waiting = group.child(i);
        GiftReceiverCollector* gift = waiting.getComponentInChildren<GiftReceiverCollector>(true);
        if (!gift) continue;
        waiting.setActive(true);
        if (gift->OnDragEndedOverThis(item)) return gift;
        waiting.setActive(false);
    }
    return nullptr;
}
}  // namespace

bool GiftCounterReceiver::OnDragEndedOverThis(Interactable& item) {
    SceneObject* group = giftsGroup.get();
    // Without a collectable part no gift would take it: spare the waiting gifts a switch on and off.
    if (isGiftOnCounter || !group || !item.collectable()) return false;
    GiftReceiverCollector* gift = giftTaking(*group, item);
    if (!gift) return false;
    if (Interactable* box = gift->interactable()) {
        // Held in place too: without gravity a push from a passing toy would float it away for good.
        if (RigidBody* body = box->rigidbody()) {
            body->useGravity = false;
            body->isKinematic = true;
        }
        if (ToyStoreGift* toyStoreGift = gift->object().getComponentInParent<ToyStoreGift>())
            toyStoreGift->giftCounterReceiver = this;
        SceneController* grid = SceneController::instance();
        RoomController* room = grid ? grid->GetActualRoom() : nullptr;
        // Out of the waiting group even with no room, or the next toy would be offered to it again.
        box->transform().setParent(room ? &room->transform() : nullptr);
    }
    tween::sequence().appendInterval(kWarpSoundDelay).appendCallback([] {
        GameManager::PlaySound(&SceneSound::warpGift);
    });
    isGiftOnCounter = true;
    return true;
}

namespace {
const auto kGiftCounterReceiverFields =
    registerComponent<GiftCounterReceiver>().field("giftsGroup", &GiftCounterReceiver::giftsGroup);
}  // namespace
