#pragma once

#include "engine/core/core.h"
#include "engine/math/math.h"
#include "engine/tween/tween.h"

// The toy train that crosses the street in the background for ever, from the first introduction
// on, and the drive bar of its wheels turning in a circle.
class EnvironmentController : public engine::Component {
    SUNNY_COMPONENT(EnvironmentController)
  public:
    engine::Weak<engine::SceneObject> train;
    engine::Weak<engine::SceneObject> bar;

    // Sends the train on its next run from a random end, after a short random wait.
    void MoveTrain();

  protected:
    void onStart() override;
    void onUpdate() override;

  private:
    void OnGameStateChanged();
    void runTrainTo(engine::Transform& t, float localX, float seconds, float delay);

    engine::Vec3 leftPosition{-66, 0.5f, 14};
    engine::Vec3 rightPosition{82, 0.5f, 14};
    engine::TweenHandle trainTween;
    int direction = 0;
    float timeCounter = 0;
};
