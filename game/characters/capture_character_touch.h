#pragma once

#include "engine/core/core.h"
#include "engine/input/input.h"

class CaptureCharacter;

// The touch area over a seated character: a drag pulls the character out under the same finger,
// a tap is told to the seat's owner.
class CaptureCharacterTouch : public engine::Component,
                              public engine::IBeginDragHandler,
                              public engine::IDragHandler,
                              public engine::IPointerClickHandler {
    SUNNY_COMPONENT(CaptureCharacterTouch)
  public:
    void onPointerBeginDrag(engine::PointerEventData& event) override;
    // The drag goes on on the character.
    void onPointerDrag(engine::PointerEventData&) override {}
    void onPointerClick(engine::PointerEventData& event) override;

  protected:
    void onCreate() override;
    void onLateUpdate() override;

  private:
    engine::Weak<CaptureCharacter> m_captureCharacter;
    engine::Weak<engine::BoxCollider2D> m_touchCollider;
};
