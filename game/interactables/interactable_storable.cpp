#include "game/interactables/interactable_storable.h"

#include "game/interactables/interactable.h"
#include "game/town/door.h"

void InteractableStorable::onCreate() { m_interactable = getComponent<Interactable>(); }
bool InteractableStorable::CanBeDragged() const { return true; }
void InteractableStorable::StoreInPosition(engine::Vec3, bool) {}
void InteractableStorable::StoreInPositionAndRotation(engine::Vec3, engine::Vec3, bool) {}
void InteractableStorable::ReleaseFromStoring() {}
void InteractableStorable::SetOwners(ReceiverStorable*, Door*) {}

Interactable* InteractableStorable::interactable() const { return m_interactable.get(); }

Door* InteractableStorable::doorOwner() const { return m_doorOwner.get(); }
