#pragma once

#include "engine/core/core.h"
#include "engine/input/pointer_handlers.h"
#include "engine/ui/ui.h"

// Lets a finger scroll the ScrollRect on its object. A drag that starts on a button in the list
// scrolls instead of pressing it, so lifting the finger over the same button does not tap it.
class ScrollDrag : public engine::Component,
                   public engine::IBeginDragHandler,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler {
    SUNNY_COMPONENT(ScrollDrag)
  public:
    void onPointerBeginDrag(engine::PointerEventData& event) override;
    void onPointerDrag(engine::PointerEventData& event) override;
    void onPointerEndDrag(engine::PointerEventData&) override {}
};
