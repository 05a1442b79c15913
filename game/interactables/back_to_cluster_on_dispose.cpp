/*
 * Moves a disposed cluster member over to clusterOnDispose by changing its ParentCluster and
 * having the new cluster collect it.
 */
#include "game/interactables/back_to_cluster_on_dispose.h"

#include "engine/scene/scene.h"
#include "game/interactables/interactable.h"
#include "game/interactables/interactable_cluster.h"
#include "game/interactables/receiver_cluster.h"

using namespace engine;

void BackToClusterOnDispose::onStart() {
    m_interactable = getComponent<Interactable>();
}

void BackToClusterOnDispose::OnDispose() {
    Interactable* interactable = m_interactable.get();
    InteractableCluster* member = interactable ? interactable->cluster() : nullptr;
    ReceiverCluster* cluster = clusterOnDispose.get();
    // Objects without a cluster part, an unset target and members that already belong to the
    // target are left as they are.
    if (!member || !cluster || member->ParentCluster.get() == cluster) return;
    // Already back in its old cluster: it stays that cluster's member.
    if (member->IsInCluster()) return;
    // From here on the chosen cluster is the member's home, not just a one-time destination.
    member->ParentCluster = cluster;
    cluster->CollectInteractableCluster(*member, false);
}

namespace {
const auto kBackToClusterOnDisposeFields = registerComponent<BackToClusterOnDispose>().field(
    "clusterOnDispose", &BackToClusterOnDispose::clusterOnDispose);
}  // namespace
