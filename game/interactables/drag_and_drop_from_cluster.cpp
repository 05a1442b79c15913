#include "game/interactables/drag_and_drop_from_cluster.h"

#include "engine/scene/scene.h"
#include "engine/tween/tween.h"
#include "game/interactables/receiver_cluster.h"

using namespace engine;

void DragAndDropFromCluster::onPointerBeginDrag(PointerEventData& event) {
    ReceiverCluster* cluster = Cluster.get();
    if (!cluster || !cluster->CheckIfDoorOpen()) return;
    // Off for a moment, so that a second pull cannot start on top of this one.
    object().setActive(false);
    cluster->ReleaseInteractableCluster(event);
    if (!RestoreTouchAfterReleasting) return;
    // A timer, not a routine: routines of an inactive object do not run.
    Weak<SceneObject> area(&object());
    tween::sequence().appendInterval(kRestoreTouchSeconds).appendCallback([area] {
        if (SceneObject* touch = area.get()) touch->setActive(true);
    });
}

namespace {
const auto kDragAndDropFromClusterFields =
    registerComponent<DragAndDropFromCluster>()
        .field("Cluster", &DragAndDropFromCluster::Cluster)
        .field("RestoreTouchAfterReleasting", &DragAndDropFromCluster::RestoreTouchAfterReleasting);
}  // namespace
