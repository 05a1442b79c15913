/*
 * Redraws the fill level from the cluster's member count each time the cluster reports a member
 * collected or released.
 */
#include "game/interactables/cluster_view_update.h"

#include "engine/scene/scene.h"
#include "game/core/missing_part.h"
#include "game/interactables/receiver_cluster.h"

using namespace engine;

void ClusterViewUpdate::onCreate() {
    m_cluster = getComponent<ReceiverCluster>();
    // The sign stays hidden until the first UpdateView, even if the cluster starts empty.
    if (SceneObject* sign = emptySign.get()) sign->setActive(false);
}

void ClusterViewUpdate::UpdateView() {
    const ReceiverCluster* cluster = m_cluster.get();
    if (!cluster) return reportMissingPart(*this, "a ReceiverCluster on its object");
    // With a maximum of 5 and 2 members, free is 3: pictures 0 to 2 are hidden, 3 and 4 shown. The
    // list should therefore hold MaxClusterMembers pictures.
    const int free = cluster->MaxClusterMembers - cluster->ActualClusterMembers;
    for (int i = 0; i < static_cast<int>(clusterMembers.size()); ++i)
        if (SceneObject* picture = clusterMembers[i].get()) picture->setActive(i >= free);
    if (SceneObject* sign = emptySign.get()) sign->setActive(free >= cluster->MaxClusterMembers);
}

namespace {
const auto kClusterViewUpdateFields = registerComponent<ClusterViewUpdate>()
                                          .field("clusterMembers", &ClusterViewUpdate::clusterMembers)
                                          .field("emptySign", &ClusterViewUpdate::emptySign);
}  // namespace
