#pragma once

#include "engine/core/core.h"
#include "engine/input/input.h"

class CharacterSelectionDock;

// A side arrow of the dock: a tap scrolls the strip `delta` slots on.
class CharacterSelectionArrowTouchDetector : public engine::Component, public engine::IPointerClickHandler {
    SUNNY_COMPONENT(CharacterSelectionArrowTouchDetector)
  public:
    engine::Weak<CharacterSelectionDock> characterSelectionDock;
    float delta = 1;

    void onPointerClick(engine::PointerEventData& event) override;
};
