/*
 * Turns a drag that began on a list item into scrolling.
 */
#include "game/ui/scroll_drag.h"

#include "engine/scene/scene.h"

using namespace engine;

void ScrollDrag::onPointerBeginDrag(PointerEventData& event) {
    // The finger may rest on a picture or label inside a button, so the search climbs through the
    // parents and stops before this object.
    for (SceneObject* o = event.pressTarget.get(); o && o != &object(); o = o->parent())
        if (Button* pressed = o->getComponent<Button>()) pressed->release(false);
}

void ScrollDrag::onPointerDrag(PointerEventData& event) {
    if (ScrollRect* scroll = getComponent<ScrollRect>()) scroll->drag(event.delta);
}

namespace {
const auto kScrollDragFields = registerComponent<ScrollDrag>();
}  // namespace
