#pragma once

// What components on a carried object hear when it is picked up and put down.
class IWhileDragAndDropEvents {
  public:
    virtual ~IWhileDragAndDropEvents() = default;
    virtual void OnDrag() = 0;
    // True when a receiver took the object.
    virtual void OnDrop(bool isCaptured) = 0;
};
