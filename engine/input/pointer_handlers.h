#pragma once

#include "engine/input/pointer_event_data.h"

namespace engine {

// Components implement these to hear pointer events. An event goes to the nearest object,
// from its target up through the ancestors, with an active and enabled handler of its kind,
// and to every such handler on that object.
class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void onPointerDown(PointerEventData& event) = 0;
};

class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void onPointerUp(PointerEventData& event) = 0;
};

// A release over the pressed object without a drag.
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void onPointerClick(PointerEventData& event) = 0;
};

class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void onPointerBeginDrag(PointerEventData& event) = 0;
};

class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void onPointerDrag(PointerEventData& event) = 0;
};

class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void onPointerEndDrag(PointerEventData& event) = 0;
};

}  // namespace engine
