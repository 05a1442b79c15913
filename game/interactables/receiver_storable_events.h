#pragma once

class Interactable;

// Told of every item a storage receiver on the same object takes in and lets go.
class IReceiverStorableEvents {
  public:
    virtual ~IReceiverStorableEvents() = default;
    virtual void OnStoredInteractable(Interactable& interactable) = 0;
    virtual void OnReleasedInteractable(Interactable& interactable) = 0;
};
