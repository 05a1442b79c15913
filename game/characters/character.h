#pragma once

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/math/math.h"
#include "engine/physics/physics.h"
#include "game/characters/character_type.h"

class CaptureCharacter;
class CharacterAnimationsBase;
class CharacterLook;
class CharacterSelectionButton;
class Interactable;
class InteractableWearable;

// A person or pet of the town: its kind and role, the four slots of what it wears and holds with
// their pivots and touch detectors, the seat that holds it, the room it belongs to, and its
// parking on the dock while the child is elsewhere.
class Character : public engine::Component {
    SUNNY_COMPONENT(Character)
  public:
    // The physics layer of a character's own body.
    static constexpr int kBodyLayer = 14;

    CharacterType characterType = CharacterType::None;
    CharacterJob characterJob = CharacterJob::Father;
    engine::Weak<engine::SceneObject> HeadPivot, LeftHandPivot, RightHandPivot, BodyPivot, mouthPivot;
    engine::Weak<engine::BoxCollider2D> LeftHandTouchDetector, RightHandTouchDetector, HeadTouchDetector,
        BodyTouchDetector;
    bool CanCatchInteractables = true;
    bool isSleeping = false, isLying = false;
    bool isUsingBothHands = false;
    engine::Weak<InteractableWearable> LeftHandInteractable, RightHandInteractable, HeadInteractable,
        BodyInteractable;
    int ActualRoomNumber = 0, ActualDepthNumber = 0;
    engine::Weak<engine::Collider> LeftArmReceiver, RightArmReceiver, HeadReceiver, BodyReceiver;
    bool isCharacterInDock = false;
    engine::Vec3 characterPosition, characterRotation, characterScale{1, 1, 1};
    engine::Weak<CaptureCharacter> oldCharacterCaptor;
    engine::Weak<CharacterSelectionButton> selectionButton;  // set by the button

    CharacterAnimationsBase* characterAnimation() const;
    CharacterLook* characterLook() const;
    Interactable* interactable() const;

    InteractableWearable* GetHat() const;
    InteractableWearable* GetWearable(CharacterBodyPart bodyPart) const;
    // Switches the four touch detectors off, then records the captor (none on release).
    void SetCaptor(CaptureCharacter* captor);
    CaptureCharacter* GetCaptor() const;
    // On only for slots that hold something.
    void SetTouchDetectorsState(bool isEnabled);
    void SetReceiversState(bool isEnabled);
    void EnableInteractablesTouchDetectors();
    void PlayNormalSound();
    void MoveToNewRoom(int newRoom, int newDepth);
    void ReleaseWearables(bool withForce);
    void OnReleasedWearable(CharacterBodyPart bodyPart);
    void OnDragInteractable(Interactable& interactable, CharacterBodyPart bodyPart);

    void SaveCharacterTransformValues();
    // Parks the character under `buttonView`, the picture of its dock button.
    void SetCharacterInSelectionBar(engine::SceneObject& buttonView);
    void RestoreCharacterFromDock();
    void OnCharacterPulledFromDock();

  protected:
    void onCreate() override;
    void onStart() override;

  private:
    struct Slot {
        engine::Weak<InteractableWearable>* item;
        engine::Weak<engine::BoxCollider2D>* touchDetector;
    };
    Slot slot(CharacterBodyPart bodyPart);
    void throwOff(engine::Weak<InteractableWearable>& item);
    void releaseFromCaptor();
    void setOwnTouchAndSurface(bool on);

    engine::Weak<Interactable> m_interactable;
    engine::Weak<CharacterLook> m_characterLook;
    engine::Weak<CharacterAnimationsBase> m_characterAnimation;
    engine::Weak<CaptureCharacter> m_characterCaptor;
};
