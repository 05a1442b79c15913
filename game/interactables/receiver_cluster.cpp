#include "game/interactables/receiver_cluster.h"

void ReceiverCluster::onStart() {}
bool ReceiverCluster::OnDragEndedOverThis(Interactable&) { return false; }
void ReceiverCluster::CollectInteractableCluster(InteractableCluster&, bool) {}
void ReceiverCluster::ReleaseInteractableCluster(engine::PointerEventData&) {}
bool ReceiverCluster::CheckIfDoorOpen() const { return true; }
