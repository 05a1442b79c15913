#pragma once

#include "engine/core/core.h"
#include "game/characters/drink_types.h"

class Interactable;

// A cup or glass: the liquid inside shows how full it is, and a jug carried over it fills it.
// Drinking at a character's face joins in with the characters.
class InteractableDrinkable : public engine::Component {
    SUNNY_COMPONENT(InteractableDrinkable)
  public:
    engine::Weak<engine::SceneObject> contentGroup;
    engine::Weak<engine::SceneObject> waterContent, lemonadeContent, teaContent, coffeeContent,
        juiceAppleContent, juicePearContent, juiceOrangeContent, juiceStrawberryContent, juiceBananaContent;
    DrinkTypes drinkType = DrinkTypes::None;
    bool isBusy = false;
    int drinkAmount = 10;  // 100 full, 10 empty

    bool CanBeRefilled() const;
    bool Refill(DrinkTypes newDrink);
    void UpdateView();
    // Drinking at a character's face (a sip a frame, the mouth, the drinking sound) joins here
    // once the characters' InteractableWithCharacter exists.

  protected:
    void onStart() override;

  private:
    engine::Weak<Interactable> m_interactable;
};
