#pragma once

#include "engine/core/core.h"
#include "game/interactables/dispose_events.h"

class Interactable;
class ReceiverCluster;

// Sends the object it sits on to a chosen cluster when it is thrown away.
class BackToClusterOnDispose : public engine::Component, public IDisposeEvents {
    SUNNY_COMPONENT(BackToClusterOnDispose)
  public:
    engine::Weak<ReceiverCluster> clusterOnDispose;

    void OnDispose() override;

  protected:
    void onStart() override;

  private:
    engine::Weak<Interactable> m_interactable;
};
