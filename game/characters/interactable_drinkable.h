#pragma once

#include "game/characters/drink_types.h"
#include "game/characters/interactable_with_character.h"

class Interactable;

// A cup or glass: the liquid inside shows how full it is, a jug carried over it fills it, and
// held at a grown-up's or a kid's face it is drunk a sip a frame until it is empty.
class InteractableDrinkable : public InteractableWithCharacter {
    SUNNY_COMPONENT(InteractableDrinkable)
  public:
    engine::Weak<engine::SceneObject> contentGroup;
    engine::Weak<engine::SceneObject> waterContent, lemonadeContent, teaContent, coffeeContent,
        juiceAppleContent, juicePearContent, juiceOrangeContent, juiceStrawberryContent, juiceBananaContent;
    engine::Weak<Character> drinkingCharacter;
    DrinkTypes drinkType = DrinkTypes::None;
    bool isBusy = false;      // a refill is running
    bool isDrinking = false;  // the drinking sound has started for this sip
    int drinkAmount = 10;     // 100 full, 10 empty

    bool CanBeRefilled() const;
    bool Refill(DrinkTypes newDrink);
    void UpdateView();
    void OnDraggingOverCharacter(Character& character) override;
    void OnDraggingExitCharacter(Character& character) override;

  protected:
    void onStart() override;

  private:
    void sip();

    engine::Weak<Interactable> m_interactable;
};
