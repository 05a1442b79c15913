#include "game/interactables/receiver_storable.h"

void ReceiverStorable::onCreate() {}
void ReceiverStorable::onStart() {}
bool ReceiverStorable::OnDragEndedOverThis(Interactable&) { return false; }
int ReceiverStorable::GetFreePosition(StorableSize) const { return -1; }
void ReceiverStorable::OnReleasedStorable(Interactable&) {}
void ReceiverStorable::SetAvailableSpace(const InteractableStorable&, bool) {}
