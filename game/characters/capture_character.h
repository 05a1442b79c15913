#pragma once

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/math/math.h"
#include "game/characters/character_animation.h"
#include "game/characters/character_type.h"
#include "game/interactables/drag_and_drop_events.h"

class ICaptureCharacterEvents;
class Interactable;

// A seat, ride or counter place: takes a dropped character of the kinds it accepts, poses it for
// its kind with an animation and a face, and keeps it until the child drags it out again.
class CaptureCharacter : public engine::Component, public IDragAndDropEvents {
    SUNNY_COMPONENT(CaptureCharacter)
  public:
    static constexpr float kSilentSeconds = 0.1f;

    engine::Weak<engine::SceneObject> parentAnchorWhenCaptured;
    engine::Vec3 adultPositionWhenCaptured, adultRotationWhenCaptured;
    engine::Vec3 kidPositionWhenCaptured, kidRotationWhenCaptured;
    engine::Vec3 babyPositionWhenCaptured, babyRotationWhenCaptured;
    engine::Vec3 dogPositionWhenCaptured, dogRotationWhenCaptured;
    engine::Weak<engine::SceneObject> rotationAnchor;
    bool ignoreViewRotation = false;
    CharacterAnimation adultAnimationWhenCaptured = CharacterAnimation::SIT_DOWN;
    CharacterAnimation kidAnimationWhenCaptured = CharacterAnimation::SIT_DOWN;
    CharacterAnimation babyAnimationWhenCaptured = CharacterAnimation::SIT_DOWN;
    CharacterAnimation catAnimationWhenCaptured = CharacterAnimation::SIT_DOWN;  // the dog's
    bool characterEyesNormalVisible = false;
    bool characterEyesSmileVisible = true;
    bool characterEyesSurpriseVisible = false;
    bool characterMouthVisible = true;
    bool allowCharacterCatchInHand = false;
    CharacterType characterType = CharacterType::Any;
    bool allowAnimationChanges = false;

    void OnDraggingOver(Interactable& interactable) override;
    void OnDragExit(Interactable& interactable) override;
    bool OnDragEndedOverThis(Interactable& interactable) override;
    // With the finger's event the same finger goes on dragging the character.
    void ReleaseCapturedCharacter(const engine::PointerEventData* eventData);
    // False when the seat has no owner to hand the tap to.
    bool OnTouchDetectorTap();

    bool isSomeoneCaptured() const { return m_isSomeoneCaptured; }
    Interactable* characterCaptured() const;
    engine::BoxCollider2D* touchDetector() const { return m_touchDetector.get(); }

  protected:
    void onCreate() override;
    void onStart() override;

  private:
    // A character of a kind this captor seats, while it is free.
    bool wouldSeat(Interactable& interactable) const;
    void pose(Interactable& character);

    engine::Weak<Interactable> m_characterCaptured;
    ICaptureCharacterEvents* m_characterEvents = nullptr;
    engine::Weak<engine::Component> m_characterEventsOwner;
    engine::Weak<engine::BoxCollider2D> m_touchDetector;
    engine::Vec3 m_characterPositionWhenCaptured, m_characterRotationWhenCaptured;
    CharacterAnimation m_characterAnimationWhenCaptured = CharacterAnimation::SIT_DOWN;
    bool m_allowSounds = false;
    bool m_isSomeoneCaptured = false;
};
