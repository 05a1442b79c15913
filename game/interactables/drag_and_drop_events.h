#pragma once

class Interactable;

// What every receiver of dropped objects hears while an object is carried over it and dropped.
class IDragAndDropEvents {
  public:
    virtual ~IDragAndDropEvents() = default;
    // Every frame while the carried object is over this receiver.
    virtual void OnDraggingOver(Interactable& interactable) = 0;
    // Once when the receiver is no longer under the object, and at the drop before it is asked.
    virtual void OnDragExit(Interactable& interactable) = 0;
    // True when the receiver took the object and now controls it.
    virtual bool OnDragEndedOverThis(Interactable& interactable) = 0;
};
