#pragma once

#include <string>

namespace engine {

// A named moment of a clip, with an optional argument of one kind or another.
struct AnimationEvent {
    float time = 0;
    std::string name;
    std::string stringArgument;
    float floatArgument = 0;
    int intArgument = 0;
};

// A component on the animated object implementing this hears every event its animator plays.
class AnimationEventReceiver {
  public:
    virtual void onAnimationEvent(const AnimationEvent& event) = 0;

  protected:
    ~AnimationEventReceiver() = default;
};

}  // namespace engine
