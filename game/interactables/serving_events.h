#pragma once

// Told when the serving object it sits on has poured into a cup.
class IServingEvents {
  public:
    virtual ~IServingEvents() = default;
    virtual void OnServedContent() = 0;
};
