/*
 * Moves a garment between three states: loose in a room, hung on a rack, and worn. A drop on a
 * character checks the kinds, hands the garment to the look and gives the success feedback.
 * ParkUnder and TakeOff are the worn side, CollectInRack and ReleaseFromRack the rack side, and
 * setFree makes the garment loose again for both. The states differ in physics, colliders, touch
 * and parent, so a change to one transition has to be matched in its opposite.
 */
#include "game/characters/interactable_clothes.h"

#include "engine/camera/camera.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "game/characters/capture_character.h"
#include "game/characters/character.h"
#include "game/characters/character_animations_base.h"
#include "game/characters/character_look.h"
#include "game/characters/room_let_go_into.h"
#include "game/core/effects_controller.h"
#include "game/core/game_manager.h"
#include "game/core/scene_sound.h"
#include "game/dock/clothes_storage_pool.h"
#include "game/interactables/between_interactables_trigger.h"
#include "game/interactables/interactable.h"
#include "game/interactables/interactable_drag_and_drop.h"
#include "game/town/scene_controller.h"

using namespace engine;

namespace {
constexpr float kGrownUpFeedbackRaise = 50, kFeedbackRaise = 10;  // pixels above the character's feet
constexpr float kVoiceDelaySeconds = 0.5f;                        // the line comes once the arms are up

using VoiceClip = std::shared_ptr<const AudioClip> SceneSound::*;

// Null for a dog and for combined masks, which match no case; the caller then plays no voice.
VoiceClip changeClothesVoice(CharacterType kind) {
    switch (kind) {
        case CharacterType::Adult_Male:
            return &SceneSound::FatherChangeClothes;
        case CharacterType::Adult_Female:
            return &SceneSound::MotherChangeClothes;
        case CharacterType::Kid_Male:
            return &SceneSound::SonChangeClothes;
        case CharacterType::Kid_Female:
            return &SceneSound::DaughterChangeClothes;
        case CharacterType::Baby:
            return &SceneSound::BabyChangeClothes;
        default:
            return nullptr;
    }
}

void enable(Collider* collider, bool on) {
    if (collider) collider->setEnabled(on);
}

// Solid, touchable and falling again, or none of it while hung or worn.
void setLoose(Interactable& garment, bool loose) {
    // The touch detector is not covered here: CollectInRack and setFree switch it themselves, and
    // ParkUnder turns the whole object off.
    enable(garment.surfaceCollider(), loose);
    enable(garment.betweenInteractablesCollider(), loose);
    if (BetweenInteractablesTrigger* trigger = garment.betweenInteractablesTrigger())
        trigger->setEnabled(loose);
}

// The particles need a camera to turn the world point into screen pixels; the sound is requested
// even without one.
void showSuccess(Vec3 world, float raise) {
    Camera* camera = Camera::main();
    EffectsController* effects = camera ? EffectsController::instance() : nullptr;
    if (effects) effects->ShowSuccessParticles(camera->worldToScreenPoint(world) + Vec3{0, raise, 0});
    GameManager::PlaySound(&SceneSound::OnSuccess);
}

void thankForClothes(Character& character) {
    CaptureCharacter* captor = character.GetCaptor();
    // A captor that forbids animation changes ends it here, so the voice line is left out too, not
    // just the pose.
    if (captor && !captor->allowAnimationChanges) return;
    if (CharacterAnimationsBase* animations = character.characterAnimation())
        animations->ShowAnimation(CharacterAnimation::DRESS);
    VoiceClip voice = changeClothesVoice(character.characterType);
    if (!voice) return;
    // Weak, because the character may be gone by the time the half second is over.
    Weak<Character> who(&character);
    tween::sequence().appendInterval(kVoiceDelaySeconds).appendCallback([who, voice] {
        SceneSound* sounds = SceneSound::instance();
        if (who && sounds)
            GameManager::PlaySound(sounds->*voice, NimbalooKit::SoundKitChannel::VOICE_CHANNEL);
    });
}
}  // namespace

void InteractableClothes::onCreate() {
    m_interactable = getComponent<Interactable>();
}

Interactable* InteractableClothes::interactable() const {
    return m_interactable.get();
}

bool InteractableClothes::OnReleasedOnCharacter(Character& character) {
    CharacterLook* look = character.characterLook();
    // A garment for Any_Kid (12) fits Kid_Male (4), since 12 & 4 is 4; on Adult_Male (1) the
    // result is 0 and the drop is refused.
    if (!MatchesCharacterType(characterType, character.characterType) || !look) return false;
    // The dog's rig has nowhere to show clothes: taking one would only make it vanish.
    if (look->rig() == CharacterLook::Rig::Dog) return false;
    look->ChangeOutfit(*this);
    showSuccess(character.transform().position(),
                characterType == CharacterType::Any_Adult ? kGrownUpFeedbackRaise : kFeedbackRaise);
    thankForClothes(character);
    return true;
}

// Hangs the garment with a short slide and marks it busy until the slide ends. Physics and touch
// go off first, so gravity and collisions do not pull at it on the way.
void InteractableClothes::CollectInRack(SceneObject& storedClothesGroup, Vec3 localPosition,
                                        Vec3 viewRotation) {
    // Covers a call that arrives before onCreate has filled the field.
    if (!m_interactable) m_interactable = getComponent<Interactable>();
    Interactable* garment = m_interactable.get();
    if (!garment) return;
    isStored = true;
    garment->isBusy = true;
    if (RigidBody* body = garment->rigidbody()) {
        body->useGravity = false;
        body->setVelocity({});
        body->isKinematic = true;
    }
    enable(garment->surfaceCollider(), false);
    if (BetweenInteractablesTrigger* trigger = garment->betweenInteractablesTrigger())
        trigger->setEnabled(false);
    if (BoxCollider2D* touch = garment->touchDetector()) touch->setEnabled(false);

    Transform& root = transform();
    root.setParent(&storedClothesGroup.transform());
    root.setLocalRotation(Quat{});
    // A slide still running from an earlier hanging would drive the same transforms as the new
    // one.
    positionAnimation.kill();
    scaleAnimation.kill();
    SceneObject* view = garment->view();
    if (view) view->transform().setLocalEulerAngles(viewRotation);
    Weak<Interactable> hung(garment);
    positionAnimation =
        tween::localMove(root, localPosition, kHangSeconds).ease(Ease::InOutQuad).onComplete([hung] {
            if (Interactable* g = hung.get()) g->isBusy = false;
        });
    if (view)
        scaleAnimation = tween::scale(view->transform(), Vec3::one(), kHangSeconds).ease(Ease::InOutQuad);
}

void InteractableClothes::ReleaseFromRack(PointerEventData& eventData) {
    Interactable* garment = m_interactable.get();
    if (!garment) return;
    isStored = false;
    setFree();
    // The garment passes to the child's finger here, so it must not fall; setFree has already
    // turned the touch detector back on for the transfer.
    if (RigidBody* body = garment->rigidbody()) body->useGravity = false;
    if (BoxCollider2D* touch = garment->touchDetector())
        InteractableDragAndDrop::TransferTouch(eventData, touch->object());
}

// Out of the rack or off a character: a loose thing of the room it was let go in.
void InteractableClothes::setFree() {
    Interactable* garment = m_interactable.get();
    if (!garment) return;
    if (RigidBody* body = garment->rigidbody()) {
        body->isKinematic = false;
        body->setVelocity({});
    }
    setLoose(*garment, true);
    if (BoxCollider2D* touch = garment->touchDetector()) touch->setEnabled(true);
    // Still under the character it comes off, or in the dock's rack.
    RoomController* room = RoomLetGoInto(&object());
    // With no room found the garment is left without a parent, which still frees it from the
    // character or rack.
    transform().setParent(room ? &room->transform() : nullptr);
}

void InteractableClothes::ParkUnder(SceneObject& characterRoot) {
    if (Interactable* garment = m_interactable.get()) setLoose(*garment, false);
    transform().setParent(&characterRoot.transform());
    object().setActive(false);
}

void InteractableClothes::TakeOff(Vec3 position) {
    // Woken first, since ParkUnder left the object inactive. The position is set before the racks
    // are tried, so it also holds when none has room.
    object().setActive(true);
    transform().setPosition(position);
    SceneController* grid = SceneController::instance();
    ClothesStoragePool* racks = grid ? grid->clothesStoragePool.get() : nullptr;
    if (racks && racks->StoreInAvailableRack(*this)) return;
    // Every rack full: it drops at the character's feet, for the child to pick up again.
    setFree();
    // CollectInRack and ReleaseFromRack both leave gravity off, and setFree does not touch it, so
    // it has to be switched on here for the drop.
    if (RigidBody* body = interactable() ? interactable()->rigidbody() : nullptr) body->useGravity = true;
}

namespace {
// isStored and the tween handles are runtime state and are not registered.
const auto kInteractableClothesFields = registerComponent<InteractableClothes>()
                                            .field("outfitType", &InteractableClothes::outfitType)
                                            .field("characterType", &InteractableClothes::characterType)
                                            .field("bodyPart", &InteractableClothes::bodyPart)
                                            .field("storeOnKids", &InteractableClothes::storeOnKids);
}  // namespace
