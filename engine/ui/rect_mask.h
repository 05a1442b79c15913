#pragma once

#include "engine/ui/ui_component.h"

namespace engine {

// Clips the quads of its object's descendants to the object's rect (the screen box around
// it), and makes hit tests outside it miss them. Nested masks clip to their overlap.
class RectMask : public UiComponent {
    SUNNY_COMPONENT(RectMask)
  public:
    RectMask() : UiComponent(Kind::RectMask) {}
};

}  // namespace engine
