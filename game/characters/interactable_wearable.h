#pragma once

#include "engine/core/core.h"
#include "engine/math/math.h"
#include "game/characters/character_type.h"

class Character;
class IWearableEvents;
class Interactable;

// Makes an interactable something a character can hold, wear on the head or on the body: where
// it may go, how it sits there, and the switch between a free physical object and one that rides
// on a body-part pivot.
class InteractableWearable : public engine::Component {
    SUNNY_COMPONENT(InteractableWearable)
  public:
    static constexpr float kDisplacedForceX = -100, kDisplacedForceY = -200, kDisplacedForceZ = -350;

    bool IsWearableOnHead = false;
    bool IsWearableOnHand = true;
    bool IsWearableOnBody = false;
    engine::Vec3 PositionOnWearingHand, RotationOnWearingHand, ScaleOnWearingHand{0.7f, 0.7f, 0.7f};
    engine::Vec3 PositionOnWearingHead, RotationOnWearingHead, ScaleOnWearingHead{1, 1, 1};
    engine::Vec3 PositionOnWearingBody, RotationOnWearingBody, ScaleOnWearingBody{1, 1, 1};
    bool HideHair = false;
    bool babyCanCatchIt = false;

    void OnWearing(Character& character, engine::SceneObject& bodyPivot, CharacterBodyPart bodyPart);
    // With force the item is pushed away from the wearer, as when another item takes its place.
    void ReleaseFromWearing(bool releaseWithForce);

    bool IsWeared() const { return m_isWeared; }
    CharacterBodyPart bodyPart() const { return m_bodyPart; }
    Character* characterWhoWearsThis() const;
    engine::SceneObject* bodyPivot() const { return m_bodyPivot.get(); }
    Interactable* interactable() const;

  protected:
    void onCreate() override;
    void onLateUpdate() override;

  private:
    void restoreViewPose(bool releaseWithForce);

    engine::Weak<Character> m_characterWhoWearsThis;
    engine::Weak<Interactable> m_interactable;
    engine::Weak<engine::SceneObject> m_bodyPivot;
    IWearableEvents* m_wearableEvents = nullptr;
    CharacterBodyPart m_bodyPart = CharacterBodyPart::None;
    bool m_isWeared = false;
};
