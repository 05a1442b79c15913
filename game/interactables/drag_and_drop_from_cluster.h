#pragma once

#include "engine/core/core.h"
#include "engine/input/input.h"

class ReceiverCluster;

// The one touch area of a cluster: a drag that starts on it pulls a member out and hands the
// finger over to it, so the child drags the member away in one movement.
class DragAndDropFromCluster : public engine::Component,
                               public engine::IBeginDragHandler,
                               public engine::IDragHandler,
                               public engine::IEndDragHandler {
    SUNNY_COMPONENT(DragAndDropFromCluster)
  public:
    static constexpr float kRestoreTouchSeconds = 0.3f;

    engine::Weak<ReceiverCluster> Cluster;
    bool RestoreTouchAfterReleasting = true;

    void onPointerBeginDrag(engine::PointerEventData& event) override;
    // The gesture belongs to the member once it is out.
    void onPointerDrag(engine::PointerEventData&) override {}
    void onPointerEndDrag(engine::PointerEventData&) override {}
};
