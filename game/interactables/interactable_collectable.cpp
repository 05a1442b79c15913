#include "game/interactables/interactable_collectable.h"

#include "game/interactables/interactable.h"

void InteractableCollectable::onCreate() { m_interactable = getComponent<Interactable>(); }
void InteractableCollectable::RestoreColliders() {}

Interactable* InteractableCollectable::interactable() const { return m_interactable.get(); }
