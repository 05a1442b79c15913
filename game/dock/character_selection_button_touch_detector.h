#pragma once

#include "engine/core/core.h"
#include "engine/input/input.h"

class CharacterSelectionButton;
class CharacterSelectionDock;

// A button's touch area: its drags go to the dock, which scrolls the strip and may pull the
// button's character out.
class CharacterSelectionButtonTouchDetector : public engine::Component,
                                              public engine::IBeginDragHandler,
                                              public engine::IDragHandler,
                                              public engine::IEndDragHandler {
    SUNNY_COMPONENT(CharacterSelectionButtonTouchDetector)
  public:
    engine::Weak<CharacterSelectionDock> dock;

    void onPointerBeginDrag(engine::PointerEventData& event) override;
    void onPointerDrag(engine::PointerEventData& event) override;
    void onPointerEndDrag(engine::PointerEventData& event) override;

  protected:
    void onCreate() override;

  private:
    engine::Weak<CharacterSelectionButton> m_button;
};
