/*
 * Keeps a character's worn items, touch areas, seat and place in the world in step with each
 * other. Wearing and releasing go through slot(), which pairs each body part's item with its touch
 * detector, so a detector is lit only for a filled slot. Parking on the dock saves the pose and
 * the seat first, then detaches the character and switches its touch and physics off. It leaves
 * the dock either through RestoreCharacterFromDock, which puts pose and seat back, or through
 * OnCharacterPulledFromDock, which readies it for dragging. The end of the code checks the wiring
 * of a loaded character and registers its fields.
 */
#include "game/characters/character.h"

#include <cmath>

#include "engine/scene/scene.h"
#include "game/characters/capture_character.h"
#include "game/characters/character_animations_base.h"
#include "game/characters/character_look.h"
#include "game/characters/character_receiver.h"
#include "game/characters/interactable_wearable.h"
#include "game/characters/release_wearable.h"
#include "game/core/game_manager.h"
#include "game/core/scene_sound.h"
#include "game/interactables/interactable.h"
#include "game/interactables/interactable_drag_and_drop.h"
#include "game/town/room_controller.h"
#include "game/town/scene_controller.h"

using namespace engine;

namespace {
// An unset or destroyed detector is passed over, so callers can switch all four without checking
// them.
void switchOn(Weak<BoxCollider2D>& detector, bool on) {
    if (BoxCollider2D* d = detector.get()) d->setEnabled(on);
}

void switchOn(Weak<Collider>& receiver, bool on) {
    if (Collider* r = receiver.get()) r->setEnabled(on);
}

// Saved rotations are kept in 0..360, as the dock and the seats compare them.
Vec3 wrapDegrees(Vec3 degrees) {
    auto wrap = [](float a) {
        // fmod keeps the sign of its argument, so a negative remainder needs one more turn: -90
        // becomes 270, while 725 becomes 5.
        float w = std::fmod(a, 360.0f);
        return w < 0 ? w + 360.0f : w;
    };
    return {wrap(degrees.x), wrap(degrees.y), wrap(degrees.z)};
}

// The result is a pointer to a member of SceneSound, not a clip, so the kind can be matched before
// it is known whether the scene has sounds. Null means the kind has no voice, as with None or a
// mask of several kinds.
std::shared_ptr<const AudioClip> SceneSound::*pickupVoice(CharacterType kind) {
    switch (kind) {
        case CharacterType::Adult_Male:
            return &SceneSound::FatherPickup;
        case CharacterType::Adult_Female:
            return &SceneSound::MotherPickup;
        case CharacterType::Kid_Male:
            return &SceneSound::SonPickup;
        case CharacterType::Kid_Female:
            return &SceneSound::DaughterPickup;
        case CharacterType::Baby:
            return &SceneSound::BabyPickup;
        case CharacterType::Dog:
            return &SceneSound::CatPickup;
        default:
            return nullptr;
    }
}
}  // namespace

void Character::onCreate() {
    m_interactable = getComponent<Interactable>();
    m_characterLook = getComponent<CharacterLook>();
    m_characterAnimation = getComponent<CharacterAnimationsBase>();
}

void Character::onStart() {
    // Carried things pass in front of characters without shoving them across the room.
    runtime().service<PhysicsWorld>().setLayerCollision(kBodyLayer, InteractableDragAndDrop::kCarriedLayer,
                                                        false);
    // Both colliders move to the body layer because the collision rule above works by layer and
    // would not reach them otherwise.
    if (Interactable* interactable = m_interactable.get()) {
        if (Collider* surface = interactable->surfaceCollider()) surface->object().setLayer(kBodyLayer);
        if (Collider* between = interactable->betweenInteractablesCollider())
            between->object().setLayer(kBodyLayer);
    }
    // Nothing is worn through OnDragInteractable yet, so the detectors start dark and light up as
    // slots fill.
    for (auto* detector :
         {&LeftHandTouchDetector, &RightHandTouchDetector, &HeadTouchDetector, &BodyTouchDetector})
        switchOn(*detector, false);
}

// Hands out pointers to the members themselves, so callers can empty or fill the slot through
// them. A body part outside the four gives two nulls, and a caller that takes any part must test
// item before using either pointer.
Character::Slot Character::slot(CharacterBodyPart bodyPart) {
    switch (bodyPart) {
        case CharacterBodyPart::LeftArm:
            return {&LeftHandInteractable, &LeftHandTouchDetector};
        case CharacterBodyPart::RightArm:
            return {&RightHandInteractable, &RightHandTouchDetector};
        case CharacterBodyPart::Head:
            return {&HeadInteractable, &HeadTouchDetector};
        case CharacterBodyPart::WholeBody:
            return {&BodyInteractable, &BodyTouchDetector};
        default:
            return {nullptr, nullptr};
    }
}

InteractableWearable* Character::GetWearable(CharacterBodyPart bodyPart) const {
    // slot() is not const because its pointers allow writing; here the item is only read, so the
    // cast changes nothing.
    Slot s = const_cast<Character*>(this)->slot(bodyPart);
    return s.item ? s.item->get() : nullptr;
}

// Recording a seat does not release the character from an earlier one. The detectors stay dark
// afterwards until EnableInteractablesTouchDetectors or SetTouchDetectorsState(true) lights those
// of the filled slots.
void Character::SetCaptor(CaptureCharacter* captor) {
    SetTouchDetectorsState(false);
    m_characterCaptor = captor;
}

void Character::SetTouchDetectorsState(bool isEnabled) {
    for (CharacterBodyPart part : {CharacterBodyPart::LeftArm, CharacterBodyPart::RightArm,
                                   CharacterBodyPart::Head, CharacterBodyPart::WholeBody}) {
        Slot s = slot(part);
        // Passing true also darkens the detectors of empty slots, so one call brings all four in
        // line with what is held.
        switchOn(*s.touchDetector, isEnabled && s.item->get());
    }
}

void Character::SetReceiversState(bool isEnabled) {
    for (auto* receiver : {&LeftArmReceiver, &RightArmReceiver, &HeadReceiver, &BodyReceiver})
        switchOn(*receiver, isEnabled);
}

void Character::EnableInteractablesTouchDetectors() {
    for (CharacterBodyPart part : {CharacterBodyPart::LeftArm, CharacterBodyPart::RightArm,
                                   CharacterBodyPart::Head, CharacterBodyPart::WholeBody}) {
        Slot s = slot(part);
        // Unlike SetTouchDetectorsState(true), this only ever switches on; the detector of an
        // empty slot keeps its state.
        if (s.item->get()) switchOn(*s.touchDetector, true);
    }
}

void Character::PlayNormalSound() {
    if (auto voice = pickupVoice(characterType)) {
        SceneSound* sounds = SceneSound::instance();
        if (sounds) GameManager::PlaySound(sounds->*voice, NimbalooKit::SoundKitChannel::VOICE_CHANNEL);
    }
}

// Null event data means that no finger takes over the drag. m_characterCaptor is not cleared here,
// since SetCaptor is where that field is written.
void Character::releaseFromCaptor() {
    if (CaptureCharacter* captor = m_characterCaptor.get()) captor->ReleaseCapturedCharacter(nullptr);
}

// The seat is given up first, so the character does not change rooms while still held. The room
// joined is the street's current one; newRoom and newDepth are only recorded.
void Character::MoveToNewRoom(int newRoom, int newDepth) {
    releaseFromCaptor();
    if (SceneController* street = SceneController::instance()) {
        // The old room is looked up by the recorded numbers, which is why they are overwritten
        // only at the end.
        if (RoomController* old = street->GetRoom(ActualRoomNumber, ActualDepthNumber))
            old->OnCharacterLeft(*this);
        if (RoomController* current = street->GetActualRoom()) current->OnCharacterJoined(*this);
    }
    ActualRoomNumber = newRoom;
    ActualDepthNumber = newDepth;
}

// Empty slots are skipped. The slots are not cleared here; that happens when OnReleasedWearable is
// called for the body part.
void Character::ReleaseWearables(bool withForce) {
    for (auto* item : {&LeftHandInteractable, &RightHandInteractable, &HeadInteractable, &BodyInteractable})
        if (InteractableWearable* wearable = item->get()) wearable->ReleaseFromWearing(withForce);
}

// Brings the slot up to date after an item has gone; it does not move the item. The slot is
// emptied before the hair is updated, so GetHat already returns null at that point.
void Character::OnReleasedWearable(CharacterBodyPart bodyPart) {
    Slot s = slot(bodyPart);
    if (!s.item) return;
    *s.item = nullptr;
    switchOn(*s.touchDetector, false);
    if (bodyPart == CharacterBodyPart::Head)
        if (CharacterLook* look = m_characterLook.get()) {
            // A hat that leaves the head shows itself again, wherever the character is.
            look->TakeOffButtonHat();
            look->UpdateHairWithHat();
        }
}

// The slot is cleared here as well, so it is empty afterwards whatever the item does in its own
// release.
void Character::throwOff(Weak<InteractableWearable>& item) {
    if (InteractableWearable* old = item.get()) old->ReleaseFromWearing(true);
    item = nullptr;
}

// Puts a wearable into the slot of a body part, replacing what was there. Something that cannot be
// worn, or a body part without a slot, changes nothing and throws nothing off.
void Character::OnDragInteractable(Interactable& interactable, CharacterBodyPart bodyPart) {
    InteractableWearable* wearable = interactable.wearable();
    Slot s = slot(bodyPart);
    if (!wearable || !s.item) return;
    // With isUsingBothHands set, an item for the right hand empties the left one too: a cup on the
    // left is thrown off along with whatever the right hand held. An item for the left hand has no
    // such effect on the right.
    if (bodyPart == CharacterBodyPart::RightArm && isUsingBothHands) throwOff(LeftHandInteractable);
    // The old item must go before the new one is stored, because throwOff ends by clearing the
    // slot and would wipe out the newcomer.
    throwOff(*s.item);
    *s.item = wearable;
    switchOn(*s.touchDetector, true);
    SceneObject* pivot = nullptr;
    switch (bodyPart) {
        case CharacterBodyPart::LeftArm:
            pivot = LeftHandPivot.get();
            break;
        case CharacterBodyPart::RightArm:
            pivot = RightHandPivot.get();
            break;
        case CharacterBodyPart::Head:
            pivot = HeadPivot.get();
            break;
        // Only WholeBody gets this far, as other parts without a case were turned away by the slot
        // test. A baby wears such an item on its head pivot.
        default:
            pivot = characterType == CharacterType::Baby ? HeadPivot.get() : BodyPivot.get();
            break;
    }
    // By now the slot holds the new hat, so GetHat returns it while the look updates the hair.
    if (bodyPart == CharacterBodyPart::Head)
        if (CharacterLook* look = m_characterLook.get()) {
            // A hat that leaves the head shows itself again, wherever the character is.
            look->TakeOffButtonHat();
            look->UpdateHairWithHat();
        }
    // A character without the pivot still keeps the item, carried on its own root.
    wearable->OnWearing(*this, pivot ? *pivot : object(), bodyPart);
}

void Character::SaveCharacterTransformValues() {
    // On the dock the local values are relative to the button. Saving them would overwrite the
    // pose in the room that RestoreCharacterFromDock needs.
    if (isCharacterInDock) return;
    Transform& root = transform();
    characterPosition = root.localPosition();
    characterRotation = wrapDegrees(root.localEulerAngles());
    characterScale = root.localScale();
    oldCharacterCaptor = m_characterCaptor.get();
}

// Switches the character's surface, touch area and physics body together; any of the three may be
// absent.
void Character::setOwnTouchAndSurface(bool on) {
    Interactable* own = m_interactable.get();
    if (!own) return;
    if (Collider* surface = own->surfaceCollider()) surface->setEnabled(on);
    if (BoxCollider2D* touch = own->touchDetector()) touch->setEnabled(on);
    if (RigidBody* body = own->rigidbody()) {
        // Switching off clears gravity and makes the body kinematic, so physics no longer moves
        // it. Switching on undoes only the kinematic part.
        if (!on) body->useGravity = false;
        body->isKinematic = !on;
    }
}

void Character::SetCharacterInSelectionBar(SceneObject& buttonView) {
    // Saving comes before the release, while the seat is still recorded, and before the dock flag
    // is set, since the flag turns saving off. For the same reason a second parking keeps the pose
    // saved by the first.
    SaveCharacterTransformValues();
    releaseFromCaptor();
    isCharacterInDock = true;
    setOwnTouchAndSurface(false);
    SetTouchDetectorsState(false);
    SetReceiversState(false);
    if (CharacterAnimationsBase* animation = m_characterAnimation.get())
        animation->ShowAnimation(CharacterAnimation::IDLE);
    Transform& root = transform();
    root.setParent(&buttonView.transform(), false);
    // Position, rotation and scale are all set outright after the change of parent, so nothing of
    // the pose in the room carries over into the button.
    root.setLocalPosition({});
    root.setLocalRotation(Quat::identity());
    root.setLocalScale({1, 1, 1});
    if (CharacterLook* look = m_characterLook.get()) look->WearButtonHat();
}

void Character::RestoreCharacterFromDock() {
    // Outside the dock the saved values may be old, and applying them would throw the character
    // back to an earlier place.
    if (!isCharacterInDock) return;
    if (CharacterLook* look = m_characterLook.get()) look->TakeOffButtonHat();
    SceneController* street = SceneController::instance();
    RoomController* room = street ? street->GetActualRoom() : nullptr;
    Transform& root = transform();
    // The parent is set before the saved values because those are local and take their meaning
    // from it. Without a current room the parent stays as it is.
    if (room) root.setParent(&room->transform(), false);
    SetReceiversState(true);
    root.setLocalPosition(characterPosition);
    root.setLocalEulerAngles(characterRotation);
    root.setLocalScale(characterScale);
    // Gravity stays off: it comes back with the next drop, or never under a seat.
    setOwnTouchAndSurface(true);
    // The old seat gets the character back as if it had just been dropped there, after its pose,
    // touch area and receivers are restored. A seat destroyed in the meantime reads as null, and
    // the character then keeps the saved pose.
    if (CaptureCharacter* captor = oldCharacterCaptor.get())
        if (Interactable* own = m_interactable.get()) captor->OnDragEndedOverThis(*own);
    oldCharacterCaptor = nullptr;
    // The flag falls last, so a call to SaveCharacterTransformValues made during the seating does
    // nothing.
    isCharacterInDock = false;
}

// The way out for a character dragged off its button: it gets its saved size back and stands
// upright. Parent and position are left as they are, and it is not handed back to its old seat.
void Character::OnCharacterPulledFromDock() {
    if (CharacterLook* look = m_characterLook.get()) look->TakeOffButtonHat();
    Transform& root = transform();
    root.setLocalScale(characterScale);
    root.setLocalRotation(Quat::identity());
    setOwnTouchAndSurface(true);
    isCharacterInDock = false;
}

CharacterAnimationsBase* Character::characterAnimation() const {
    return m_characterAnimation.get();
}

CharacterLook* Character::characterLook() const {
    return m_characterLook.get();
}

Interactable* Character::interactable() const {
    return m_interactable.get();
}

InteractableWearable* Character::GetHat() const {
    return HeadInteractable.get();
}

CaptureCharacter* Character::GetCaptor() const {
    return m_characterCaptor.get();
}

namespace {
bool singleKind(CharacterType kind) {
    int bits = static_cast<int>(kind);
    // A single kind is one set bit, and clearing the lowest set bit then leaves zero: 4 & 3 is 0,
    // but 6 & 5 is 4, so 6 is a mask. Zero is ruled out by the first test, and values above Dog by
    // the last.
    return bits > 0 && (bits & (bits - 1)) == 0 && bits <= static_cast<int>(CharacterType::Dog);
}

// What a character file gets wrong: parts it cannot work without, and body parts wired to the
// wrong character or slot.
std::string characterProblems(const Character& character) {
    // Problems are collected rather than stopping at the first, joined by semicolons; an empty
    // text means that none was found.
    std::string problems;
    auto add = [&](const std::string& what) { problems += (problems.empty() ? "" : "; ") + what; };
    if (!singleKind(character.characterType)) add("CharacterType must be one kind, not a mask or None");
    SceneObject& root = character.object();
    if (!root.getComponent<Interactable>()) add("no Interactable on the character");
    if (!root.getComponent<CharacterLook>()) add("no CharacterLook on the character");
    if (!root.getComponent<CharacterAnimationsBase>()) add("no animation component on the character");
    struct Pivot {
        const char* name;
        const Weak<SceneObject>& pivot;
    };
    for (const Pivot& p :
         {Pivot{"HeadPivot", character.HeadPivot}, Pivot{"LeftHandPivot", character.LeftHandPivot},
          Pivot{"RightHandPivot", character.RightHandPivot}, Pivot{"BodyPivot", character.BodyPivot}})
        if (!p.pivot) add(std::string(p.name) + " is not set");
    // Each row ties a body part to the receiver and detector that should serve it, so one loop can
    // test both links against the same expected part.
    struct Part {
        const char* name;
        CharacterBodyPart part;
        const Weak<Collider>& receiver;
        const Weak<BoxCollider2D>& detector;
    };
    for (const Part& p :
         {Part{"LeftArm", CharacterBodyPart::LeftArm, character.LeftArmReceiver,
               character.LeftHandTouchDetector},
          Part{"RightArm", CharacterBodyPart::RightArm, character.RightArmReceiver,
               character.RightHandTouchDetector},
          Part{"Head", CharacterBodyPart::Head, character.HeadReceiver, character.HeadTouchDetector},
          Part{"WholeBody", CharacterBodyPart::WholeBody, character.BodyReceiver,
               character.BodyTouchDetector}}) {
        Collider* receiver = p.receiver.get();
        CharacterReceiver* rc = receiver ? receiver->object().getComponent<CharacterReceiver>() : nullptr;
        // A missing receiver is reported first, which lets the next branch use rc freely. That
        // branch catches crossed wiring, such as a LeftArm receiver whose ReceiverBodyPart is
        // RightArm.
        if (!rc)
            add(std::string(p.name) + " receiver is not set or has no CharacterReceiver");
        else if (rc->ReceiverCharacter.get() != &character || rc->ReceiverBodyPart != p.part)
            add(std::string(p.name) + " receiver belongs to another character or body part");
        BoxCollider2D* detector = p.detector.get();
        ReleaseWearable* release = detector ? detector->object().getComponent<ReleaseWearable>() : nullptr;
        // The detector has to point back in the same way, or a touch on it would release an item
        // from another slot or another character.
        if (!release)
            add(std::string(p.name) + " touch detector is not set or has no ReleaseWearable");
        else if (release->Character.get() != &character || release->BodyPart != p.part)
            add(std::string(p.name) + " touch detector releases another character's or body part's item");
    }
    return problems;
}

// The texts are the names under which the fields are registered, and they need not match the
// members: "CharacterType" stands for characterType. Worn items, the seat and the saved dock pose
// are not registered, being state that arises in play. mouthPivot is registered, but
// characterProblems does not check it.
const auto kCharacterFields = registerComponent<Character>()
                                  .field("CharacterType", &Character::characterType)
                                  .field("characterJob", &Character::characterJob)
                                  .field("HeadPivot", &Character::HeadPivot)
                                  .field("LeftHandPivot", &Character::LeftHandPivot)
                                  .field("RightHandPivot", &Character::RightHandPivot)
                                  .field("BodyPivot", &Character::BodyPivot)
                                  .field("mouthPivot", &Character::mouthPivot)
                                  .field("LeftHandTouchDetector", &Character::LeftHandTouchDetector)
                                  .field("RightHandTouchDetector", &Character::RightHandTouchDetector)
                                  .field("HeadTouchDetector", &Character::HeadTouchDetector)
                                  .field("BodyTouchDetector", &Character::BodyTouchDetector)
                                  .field("CanCatchInteractables", &Character::CanCatchInteractables)
                                  .field("isSleeping", &Character::isSleeping)
                                  .field("isLying", &Character::isLying)
                                  .field("isUsingBothHands", &Character::isUsingBothHands)
                                  .field("ActualRoomNumber", &Character::ActualRoomNumber)
                                  .field("ActualDepthNumber", &Character::ActualDepthNumber)
                                  .field("LeftArmReceiver", &Character::LeftArmReceiver)
                                  .field("RightArmReceiver", &Character::RightArmReceiver)
                                  .field("HeadReceiver", &Character::HeadReceiver)
                                  .field("BodyReceiver", &Character::BodyReceiver)
                                  .check(characterProblems);
}  // namespace

namespace {
// Runs during static initialisation, and the number it returns is the key with which
// Interactable::character() below looks up the Character.
const int kCharacterAbility = Interactable::RegisterAbilityOnRoot<Character>();
}  // namespace

Character* Interactable::character() const {
    return ability<Character>(kCharacterAbility);
}
