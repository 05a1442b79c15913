#pragma once

// An entrance object the grid opens and closes when the child goes in or out.
class ILocationEntrance {
  public:
    virtual ~ILocationEntrance() = default;
    virtual void OpenDoor() = 0;
    virtual void CloseDoor() = 0;
    virtual void ResetDoor() = 0;
};
