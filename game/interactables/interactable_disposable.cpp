#include "game/interactables/interactable_disposable.h"

void InteractableDisposable::onStart() {}
void InteractableDisposable::Dispose() {}
void InteractableDisposable::Die() {}
void InteractableDisposable::DieAndRespawn() {}
void InteractableDisposable::Respawn() {}
void InteractableDisposable::AfterRespawn() {}
