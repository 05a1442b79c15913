#include "game/interactables/interactable_cluster.h"

#include "game/interactables/interactable.h"

void InteractableCluster::onCreate() { m_interactable = getComponent<Interactable>(); }
void InteractableCluster::AddInteractableToCluster() {}
void InteractableCluster::CollectInCluster(engine::Vec3, engine::Vec3, bool) {}
void InteractableCluster::ReleaseFromCluster(engine::PointerEventData&) {}
void InteractableCluster::EndCollectMovement() {}

Interactable* InteractableCluster::interactable() const { return m_interactable.get(); }
