#pragma once

#include "engine/core/core.h"

class CaptureCharacter;
class CharacterLook;
class CharacterReceiver;
class Interactable;
class InteractableClothes;
class RoomController;

// How a character starts the game: its room, what it wears, its look, and the seat it sits in.
class CharacterStartingConditions : public engine::Component {
    SUNNY_COMPONENT(CharacterStartingConditions)
  public:
    static constexpr int kKeep = -1;  // keeps the look's own value

    int numBeard = kKeep;
    int numHairColor = kKeep;
    int numHairCut = kKeep;
    int numEyeColor = kKeep;
    int numSkinColor = kKeep;
    engine::Weak<CaptureCharacter> startingCaptor;
    engine::Weak<RoomController> startingRoom;
    engine::Weak<Interactable> startingHeadWearable;
    engine::Weak<Interactable> startingBabyPacifier;
    engine::Weak<InteractableClothes> startingTopClothes, startingBottomClothes;

  protected:
    void onCreate() override;
    void onStart() override;
};
