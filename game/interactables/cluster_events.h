#pragma once

class Interactable;

// Told of every member a cluster on the same object takes in and hands out.
class IClusterEvents {
  public:
    virtual ~IClusterEvents() = default;
    virtual void OnInteractableCollected(Interactable& interactable) = 0;
    virtual void OnInteractableReleased(Interactable& interactable) = 0;
};
