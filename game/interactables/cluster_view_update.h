#pragma once

#include <vector>

#include "engine/core/core.h"
#include "game/interactables/cluster_events.h"

class ReceiverCluster;

// Shows how full the cluster on the same object is: one picture per member present, counted
// from the end of the list, and an empty sign when none is left.
class ClusterViewUpdate : public engine::Component, public IClusterEvents {
    SUNNY_COMPONENT(ClusterViewUpdate)
  public:
    std::vector<engine::Weak<engine::SceneObject>> clusterMembers;
    engine::Weak<engine::SceneObject> emptySign;

    void OnInteractableCollected(Interactable&) override { UpdateView(); }
    void OnInteractableReleased(Interactable&) override { UpdateView(); }

  protected:
    void onCreate() override;

  private:
    void UpdateView();

    engine::Weak<ReceiverCluster> m_cluster;
};
