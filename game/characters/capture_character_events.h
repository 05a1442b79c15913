#pragma once

class Interactable;

// What the owner of a seat, ride or counter hears from its captor.
class ICaptureCharacterEvents {
  public:
    virtual ~ICaptureCharacterEvents() = default;
    virtual void OnCharacterCaptured(Interactable& interactable) = 0;
    virtual void OnCharacterReleased(Interactable& interactable) = 0;
    // The held character was tapped.
    virtual void OnTouchDetectorTap(Interactable& interactable) = 0;
    // Something the captor does not seat was dropped on it; the answer is the captor's.
    virtual bool OnOtherInteractableCaptured(Interactable& interactable) = 0;
    virtual void OnDragWithoutCapturedCharacter(Interactable& interactable) = 0;
    // A character the captor would seat is carried over it while it is free, and leaves again.
    virtual void OnDragCharacterOver(Interactable& interactable) = 0;
    virtual void OnDragCharacterExit(Interactable& interactable) = 0;
};
