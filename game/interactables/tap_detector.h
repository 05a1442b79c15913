#pragma once

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/scene/scene_event.h"
#include "engine/ui/callback_list.h"

// A tap (press and release without a drag) on the object's touch area runs the calls the
// scene binds to it, such as opening a bag or a gift.
class TapDetector : public engine::Component, public engine::IPointerClickHandler {
    SUNNY_COMPONENT(TapDetector)
  public:
    engine::SceneEvent onTap;
    // Code listeners; they run before the scene's calls.
    engine::CallbackList tapped;

    void onPointerClick(engine::PointerEventData& event) override;
};
