#include "game/characters/interactable_drinkable.h"

void InteractableDrinkable::onStart() {}
bool InteractableDrinkable::CanBeRefilled() const { return false; }
bool InteractableDrinkable::Refill(DrinkTypes) { return false; }
void InteractableDrinkable::UpdateView() {}
