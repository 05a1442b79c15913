#pragma once

#include "engine/core/core.h"

namespace engine {

// Clips the quads of its object's descendants to the object's rect (the screen box around
// it), and makes hit tests outside it miss them. Nested masks clip to their overlap.
class RectMask : public Component {
    SUNNY_COMPONENT(RectMask)
};

}  // namespace engine
