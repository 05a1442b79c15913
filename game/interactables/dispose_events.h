#pragma once

// Told when the object it sits on is thrown away.
class IDisposeEvents {
  public:
    virtual ~IDisposeEvents() = default;
    virtual void OnDispose() = 0;
};
