#include "game/interactables/interactable_serving.h"

void InteractableServing::onStart() {}
void InteractableServing::ShowServingTransition() {}
void InteractableServing::CancelServingTransition() {}
