#include "game/town/location_garbage_dispatcher.h"

#include "game/interactables/interactable.h"

void LocationGarbageDispatcher::onStart() {}
void LocationGarbageDispatcher::onDestroy() {}
void LocationGarbageDispatcher::OnLocationChanged() {}

Interactable* LocationGarbageDispatcher::garbageInLocation() const { return m_garbageInLocation.get(); }
