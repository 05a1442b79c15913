#pragma once

#include <vector>

#include "engine/core/core.h"

class IDisposeEvents;
class Interactable;
class InteractableCluster;

// The part of an object that can be thrown away: back into its cluster, or gone and grown back
// at its starting place, or gone for good.
class InteractableDisposable : public engine::Component {
    SUNNY_COMPONENT(InteractableDisposable)
  public:
    bool RespawnAfterDispose = true;

    void Dispose();
    void Die();
    void DieAndRespawn();
    void Respawn();
    void AfterRespawn();

  protected:
    void onStart() override;

  private:
    engine::Weak<Interactable> m_interactable;
    engine::Weak<InteractableCluster> m_cluster;
    std::vector<IDisposeEvents*> m_disposeEvents;
};
