#pragma once

#include "engine/input/pointer_hit.h"

namespace engine {

// The state of one pointer's gesture, handed to every handler of that pointer's events.
struct PointerEventData {
    int pointerId = 0;
    Vec2 position;  // pixels, origin bottom left, y up
    Vec2 delta;     // since this pointer's previous event
    Vec2 pressPosition;
    // Takes pointer down, up and click: the pressed object or its nearest ancestor with one of those
    // handlers.
    Weak<SceneObject> pressTarget;
    // Takes begin drag, drag and end drag once the drag has begun.
    Weak<SceneObject> dragTarget;
    PointerHit hit;       // under the pointer at this event
    PointerHit pressHit;  // under the pointer when it went down
    Weak<Camera> camera;  // the camera the press was seen through; empty for UI presses
    bool dragging = false;
};

}  // namespace engine
