#pragma once

// What an object that is worn or held (an apron, an instrument, a gift) hears when it is put on
// and taken off.
class IWearableEvents {
  public:
    virtual ~IWearableEvents() = default;
    virtual void OnWearing() = 0;
    virtual void OnReleaseFromWearing() = 0;
};
