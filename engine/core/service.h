#pragma once

namespace engine {

// The points of a frame where engine modules do their work, in frame order.
// Component hooks, routines and destroys sit between them (see Runtime::step).
enum class FrameStage {
    PlatformEvents,  // 1: platform events into the input queue
    FixedStep,       // 2: once per due fixed step (physics, then triggers)
    Pointer,         // 3: pointer events dispatched
    Tweens,          // 7: tweens advanced
    Render,          // 9: drawing
    EndOfFrame,      // 10: after deferred destroys: scene activations
    Count
};

// A per-runtime engine module (physics world, tween manager, input, renderer...).
// Made on first use through Runtime::service<T>(); it subscribes to the stages it needs.
class Service {
  public:
    virtual ~Service() = default;
    virtual void onStage(FrameStage) {}
};

}  // namespace engine
