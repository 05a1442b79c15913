#pragma once

namespace engine {

class Collider;

// Implemented by components that want to hear when a trigger on their object starts or
// stops overlapping another collider. Called after the physics step, never mid-step.
class ITriggerEvents {
  public:
    virtual ~ITriggerEvents() = default;
    virtual void onTriggerEnter(Collider& other) = 0;
    virtual void onTriggerExit(Collider& other) = 0;
};

}  // namespace engine
