#pragma once

#include "engine/input/input.h"
#include "engine/math/math.h"
#include "engine/tween/tween.h"
#include "game/characters/character_type.h"
#include "game/characters/interactable_with_character.h"
#include "game/characters/outfit_type.h"

class ClothesRack;
class Interactable;

// A garment: dropped on a character's head it dresses the character's look in its outfit and
// hides itself under the character; it hangs on a rack when it is not worn or carried.
class InteractableClothes : public InteractableWithCharacter {
    SUNNY_COMPONENT(InteractableClothes)
  public:
    static constexpr float kHangSeconds = 0.2f;

    OutfitType outfitType = OutfitType::AdultDress1;
    CharacterType characterType = CharacterType::Any;
    CharacterBodyPart bodyPart = CharacterBodyPart::WholeBody;
    bool storeOnKids = false;
    bool isStored = false;
    engine::TweenHandle positionAnimation, scaleAnimation;

    void OnDraggingOverCharacter(Character&) override {}
    void OnDraggingExitCharacter(Character&) override {}
    bool OnReleasedOnCharacter(Character& character) override;

    bool isOnePiece() const { return bodyPart == CharacterBodyPart::WholeBody; }
    bool isTop() const { return bodyPart == CharacterBodyPart::BodyTop; }
    bool isBottom() const { return bodyPart == CharacterBodyPart::BodyBottom; }
    Interactable* interactable() const;

    void CollectInRack(engine::SceneObject& storedClothesGroup, engine::Vec3 localPosition,
                       engine::Vec3 viewRotation);
    void ReleaseFromRack(engine::PointerEventData& eventData);
    // Worn: out of sight and out of reach under the character's root.
    void ParkUnder(engine::SceneObject& characterRoot);
    // Taken off at `position`: onto the first rack with room, or, with none, down on the floor.
    void TakeOff(engine::Vec3 position);

  protected:
    void onCreate() override;

  private:
    void setFree();

    engine::Weak<Interactable> m_interactable;
};
