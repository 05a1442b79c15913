/*
 * Seats a character that is dropped on this object and lets it go again. The drag callbacks ask
 * wouldSeat first; a drop that passes swaps the touch colliders, records the character and calls
 * pose, which picks the values for its kind and fixes it to the anchor. ReleaseCapturedCharacter
 * undoes this and puts the character back in the current room. An optional ICaptureCharacterEvents
 * component on the same object hears of each step, and m_isSomeoneCaptured keeps the seat to one
 * character at a time.
 */
#include "game/characters/capture_character.h"

#include <cmath>

#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween.h"
#include "game/characters/capture_character_events.h"
#include "game/characters/character.h"
#include "game/characters/character_animations_base.h"
#include "game/core/game_manager.h"
#include "game/core/scene_sound.h"
#include "game/interactables/interactable.h"
#include "game/interactables/interactable_drag_and_drop.h"
#include "game/town/room_controller.h"
#include "game/town/scene_controller.h"

using namespace engine;

namespace {
// Takes null, so callers can pass a collider the interactable may not have.
void switchOn(Collider* collider, bool on) {
    if (collider) collider->setEnabled(on);
}

// Brings an angle into 0 to 360. fmod keeps the sign of its input, hence the added turn: 370 gives
// 10, and -30 gives 330.
float wrap360(float degrees) {
    float w = std::fmod(degrees, 360.0f);
    return w < 0 ? w + 360.0f : w;
}
}  // namespace

void CaptureCharacter::onCreate() {
    m_touchDetector = object().getComponentInChildren<BoxCollider2D>(true);
    m_characterEvents = getComponent<ICaptureCharacterEvents>();
    // The same listener seen as a Component. Calls through m_characterEvents are made only while
    // this is set; with no listener the cast gives null and they are all skipped.
    m_characterEventsOwner = dynamic_cast<Component*>(m_characterEvents);
    // The seat's own touch area works only while someone sits in it; an empty seat leaves it off.
    if (BoxCollider2D* touch = m_touchDetector.get()) touch->setEnabled(false);
}

void CaptureCharacter::onStart() {
    // Characters seated by their starting conditions sit down silently.
    Weak<CaptureCharacter> self(this);
    // The callback holds a weak reference because this component may be gone before the delay
    // ends.
    tween::sequence().appendInterval(kSilentSeconds).appendCallback([self] {
        if (CaptureCharacter* captor = self.get()) captor->m_allowSounds = true;
    });
}

// True only for an interactable that is a character of an accepted type, and only while the seat
// is empty. Hovering, leaving and dropping share this test, so the listener's hover calls match
// what a drop would do.
bool CaptureCharacter::wouldSeat(Interactable& interactable) const {
    Character* character = interactable.character();
    return character && MatchesCharacterType(characterType, character->characterType) && !m_isSomeoneCaptured;
}

void CaptureCharacter::OnDraggingOver(Interactable& interactable) {
    if (wouldSeat(interactable) && m_characterEventsOwner)
        m_characterEvents->OnDragCharacterOver(interactable);
}

void CaptureCharacter::OnDragExit(Interactable& interactable) {
    if (wouldSeat(interactable) && m_characterEventsOwner)
        m_characterEvents->OnDragCharacterExit(interactable);
}

// Returns whether the drop was taken. Whatever cannot be seated, including a second character on a
// taken seat, is offered to the listener, whose answer is returned; without a listener it is
// false.
bool CaptureCharacter::OnDragEndedOverThis(Interactable& interactable) {
    if (!wouldSeat(interactable))
        return m_characterEventsOwner && m_characterEvents->OnOtherInteractableCaptured(interactable);
    Character& character = *interactable.character();
    if (m_allowSounds) GameManager::PlaySound(&SceneSound::OnCharacterCaptured);
    // From here touches go to the seat: the character's own colliders go off and the seat's goes
    // on.
    switchOn(interactable.betweenInteractablesCollider(), false);
    if (BoxCollider2D* own = interactable.touchDetector()) own->setEnabled(false);
    if (BoxCollider2D* touch = m_touchDetector.get()) touch->setEnabled(true);
    // Recorded before pose and the listener's call, so characterCaptured() already answers inside
    // OnCharacterCaptured. The character itself learns its captor only after that call.
    m_characterCaptured = &interactable;
    m_isSomeoneCaptured = true;
    character.CanCatchInteractables = allowCharacterCatchInHand;
    pose(interactable);
    if (m_characterEventsOwner) m_characterEvents->OnCharacterCaptured(interactable);
    character.SetCaptor(this);
    return true;
}

// Copies the position, rotation and animation for the character's kind into the m_ members, then
// applies them. A kind that matches no branch gets whatever those members already hold. The caller
// must have checked that the interactable has a character.
void CaptureCharacter::pose(Interactable& interactable) {
    Character& character = *interactable.character();
    const CharacterType kind = character.characterType;
    if (MatchesCharacterType(CharacterType::Any_Adult, kind)) {
        m_characterPositionWhenCaptured = adultPositionWhenCaptured;
        m_characterRotationWhenCaptured = adultRotationWhenCaptured;
        m_characterAnimationWhenCaptured = adultAnimationWhenCaptured;
    } else if (MatchesCharacterType(CharacterType::Any_Kid, kind)) {
        m_characterPositionWhenCaptured = kidPositionWhenCaptured;
        m_characterRotationWhenCaptured = kidRotationWhenCaptured;
        m_characterAnimationWhenCaptured = kidAnimationWhenCaptured;
    } else if (kind == CharacterType::Dog) {
        m_characterPositionWhenCaptured = dogPositionWhenCaptured;
        m_characterRotationWhenCaptured = dogRotationWhenCaptured;
        // Dogs take their pose from the cat field; no dog animation field is registered below.
        m_characterAnimationWhenCaptured = catAnimationWhenCaptured;
    } else if (kind == CharacterType::Baby) {
        m_characterPositionWhenCaptured = babyPositionWhenCaptured;
        m_characterRotationWhenCaptured = babyRotationWhenCaptured;
        m_characterAnimationWhenCaptured = babyAnimationWhenCaptured;
    }
    if (CharacterAnimationsBase* animation = character.characterAnimation()) {
        animation->ShowAnimation(m_characterAnimationWhenCaptured);
        animation->SetMouthVisible(characterMouthVisible);
        // The first flag set wins, normal before smile before surprise. With none set, the eyes
        // stay as ShowAnimation left them.
        if (characterEyesNormalVisible)
            animation->ShowEyesNormal();
        else if (characterEyesSmileVisible)
            animation->ShowEyesSmile();
        else if (characterEyesSurpriseVisible)
            animation->ShowEyesSurprise();
    }
    // Stops the body and makes it kinematic, so neither leftover speed nor gravity pulls the
    // character off its seat.
    if (RigidBody* body = interactable.rigidbody()) {
        body->useGravity = false;
        body->setVelocity({});
        body->isKinematic = true;
    }
    character.SetTouchDetectorsState(false);
    Transform& root = interactable.transform();
    SceneObject* anchor = parentAnchorWhenCaptured.get();
    // The parent comes first because the position set next is local to it. Without an anchor the
    // character hangs from this object.
    root.setParent(anchor ? &anchor->transform() : &transform(), true);
    root.setLocalPosition(m_characterPositionWhenCaptured);
    // Either the root or the view is turned, not both: with this flag the root takes the rotation
    // and rotationAnchor is not used.
    if (ignoreViewRotation) {
        root.setLocalEulerAngles(m_characterRotationWhenCaptured);
    } else if (SceneObject* view = interactable.view()) {
        Vec3 rotation = m_characterRotationWhenCaptured;
        if (SceneObject* turn = rotationAnchor.get()) {
            Vec3 a = turn->transform().eulerAngles();
            // An anchor turned by -90 about z counts as 270, so a captured z of 10 becomes 280,
            // the same turn as -80.
            rotation += Vec3{wrap360(a.x), wrap360(a.y), wrap360(a.z)};
        }
        view->transform().setLocalEulerAngles(rotation);
    }
}

// Does nothing when the seat is empty. eventData is the touch that pulls the character away; with
// null the character is released without handing a touch over.
void CaptureCharacter::ReleaseCapturedCharacter(const PointerEventData* eventData) {
    Interactable* interactable = m_characterCaptured.get();
    Character* character = interactable ? interactable->character() : nullptr;
    if (!character) return;
    switchOn(interactable->betweenInteractablesCollider(), true);
    if (CharacterAnimationsBase* animation = character->characterAnimation()) {
        animation->ShowAnimation(CharacterAnimation::IDLE);
        animation->ShowEyesNormal();
        animation->SetMouthVisible(false);
    }
    character->CanCatchInteractables = true;
    if (RigidBody* body = interactable->rigidbody()) {
        // Only the kinematic hold is lifted; gravity stays off, as pose left it.
        body->useGravity = false;
        body->isKinematic = false;
    }
    Transform& root = interactable->transform();
    SceneController* street = SceneController::instance();
    RoomController* room = street ? street->GetActualRoom() : nullptr;
    // With no scene controller or no current room the character is left without a parent.
    root.setParent(room ? &room->transform() : nullptr, true);
    root.setLocalRotation(Quat::identity());
    // pose may have turned the view instead of the root, so both are set straight again.
    if (SceneObject* view = interactable->view()) {
        view->transform().setLocalPosition({});
        view->transform().setLocalRotation(Quat::identity());
    }
    if (BoxCollider2D* touch = m_touchDetector.get()) touch->setEnabled(false);
    BoxCollider2D* own = interactable->touchDetector();
    // Switched on before the touch is passed to it, so the finger that took hold of the seat goes
    // on with the character itself.
    if (own) own->setEnabled(true);
    if (eventData && own) InteractableDragAndDrop::TransferTouch(*eventData, own->object());
    // The listener still finds the character through characterCaptured() here, and wouldSeat keeps
    // refusing others until the flag is cleared at the end.
    if (m_characterEventsOwner) m_characterEvents->OnCharacterReleased(*interactable);
    character->SetCaptor(nullptr);
    m_characterCaptured = nullptr;
    m_isSomeoneCaptured = false;
}

// Returns true only when someone is seated and a listener was told of the tap.
bool CaptureCharacter::OnTouchDetectorTap() {
    Interactable* held = m_characterCaptured.get();
    if (!held || !m_characterEventsOwner) return false;
    m_characterEvents->OnTouchDetectorTap(*held);
    return true;
}

Interactable* CaptureCharacter::characterCaptured() const {
    return m_characterCaptured.get();
}

namespace {
// Runs during static initialization. The quoted names are separate from the C++ ones, so renaming
// a member does not rename its field.
const auto kCaptureCharacterFields =
    registerComponent<CaptureCharacter>()
        .field("parentAnchorWhenCaptured", &CaptureCharacter::parentAnchorWhenCaptured)
        .field("adultPositionWhenCaptured", &CaptureCharacter::adultPositionWhenCaptured)
        .field("adultRotationWhenCaptured", &CaptureCharacter::adultRotationWhenCaptured)
        .field("kidPositionWhenCaptured", &CaptureCharacter::kidPositionWhenCaptured)
        .field("kidRotationWhenCaptured", &CaptureCharacter::kidRotationWhenCaptured)
        .field("babyPositionWhenCaptured", &CaptureCharacter::babyPositionWhenCaptured)
        .field("babyRotationWhenCaptured", &CaptureCharacter::babyRotationWhenCaptured)
        .field("dogPositionWhenCaptured", &CaptureCharacter::dogPositionWhenCaptured)
        .field("dogRotationWhenCaptured", &CaptureCharacter::dogRotationWhenCaptured)
        .field("rotationAnchor", &CaptureCharacter::rotationAnchor)
        .field("ignoreViewRotation", &CaptureCharacter::ignoreViewRotation)
        .field("adultAnimationWhenCaptured", &CaptureCharacter::adultAnimationWhenCaptured)
        .field("kidAnimationWhenCaptured", &CaptureCharacter::kidAnimationWhenCaptured)
        .field("babyAnimationWhenCaptured", &CaptureCharacter::babyAnimationWhenCaptured)
        .field("catAnimationWhenCaptured", &CaptureCharacter::catAnimationWhenCaptured)
        .field("characterEyesNormalVisible", &CaptureCharacter::characterEyesNormalVisible)
        .field("characterEyesSmileVisible", &CaptureCharacter::characterEyesSmileVisible)
        .field("characterEyesSurpriseVisible", &CaptureCharacter::characterEyesSurpriseVisible)
        .field("characterMouthVisible", &CaptureCharacter::characterMouthVisible)
        .field("allowCharacterCatchInHand", &CaptureCharacter::allowCharacterCatchInHand)
        .field("characterType", &CaptureCharacter::characterType)
        .field("allowAnimationChanges", &CaptureCharacter::allowAnimationChanges);
}  // namespace
