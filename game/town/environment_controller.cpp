/*
 * Sends a train across the scene run after run and moves a bar in a circle every frame. Entering
 * Intro starts the first run from a fixed point; when a run ends, its tween's completion calls
 * MoveTrain, which picks a direction and starts the next run after a pause. trainTween holds the
 * run under way and is killed before the train is placed anew.
 */
#include "game/town/environment_controller.h"

#include <cmath>
#include <numbers>

#include "engine/scene/scene.h"
#include "game/core/game_manager.h"
#include "game/core/missing_part.h"

using namespace engine;

namespace {
constexpr Vec3 kFirstRunStart{40, 0.5f, 14};
constexpr float kFirstRunSeconds = 22;
constexpr float kRunSeconds = 30;
constexpr float kMinWaitSeconds = 2;
constexpr float kMaxWaitSeconds = 6;
constexpr Vec3 kTurnedRound{0, 180, 0};
constexpr float kBarRadiansPerSecond = 10;
constexpr float kBarRadius = 0.2f;
constexpr float kBarHeight = 0.4f;
constexpr float kFullTurn = 2 * std::numbers::pi_v<float>;
}  // namespace

void EnvironmentController::onStart() {
    if (GameManager* manager = GameManager::instance())
        manager->subscribe(*this, &EnvironmentController::OnGameStateChanged);
}

void EnvironmentController::OnGameStateChanged() {
    GameManager* manager = GameManager::instance();
    if (!manager || manager->gameState() != GameState::Intro) return;
    SceneObject* t = train.get();
    if (!t) return reportMissingPart(*this, "train");
    // Another introduction starts the first run over instead of racing the run under way.
    trainTween.kill();
    t->transform().setPosition(kFirstRunStart);
    t->transform().setEulerAngles(Vec3::zero());
    runTrainTo(t->transform(), leftPosition.x, kFirstRunSeconds, 0);
}

void EnvironmentController::MoveTrain() {
    trainTween.kill();
    SceneObject* t = train.get();
    // Returning here starts no tween, so the runs stop until the next Intro.
    if (!t) return reportMissingPart(*this, "train");
    direction = engine::random().range(0, 2);
    bool leftToRight = direction == 1;
    // The train is placed before the pause, so it waits at its starting point for 2 to 6 seconds
    // and then takes 30 to cross.
    t->transform().setPosition(leftToRight ? leftPosition : rightPosition);
    t->transform().setEulerAngles(leftToRight ? kTurnedRound : Vec3::zero());
    runTrainTo(t->transform(), leftToRight ? rightPosition.x : leftPosition.x, kRunSeconds,
               engine::random().range(kMinWaitSeconds, kMaxWaitSeconds));
}

void EnvironmentController::runTrainTo(Transform& t, float localX, float seconds, float delay) {
    // The callback holds a weak reference, so a tween that outlives the component does nothing on
    // completion.
    Weak<EnvironmentController> self(this);
    trainTween = tween::localMoveX(t, localX, seconds).ease(Ease::Linear).delay(delay).onComplete([self] {
        if (self) self->MoveTrain();
    });
}

// At 10 radians a second a turn takes about 0.63 seconds. A phase of 6.2 plus 0.16 for a 16 ms
// frame gives 6.36, which wraps to about 0.08; sine and cosine repeat there, so the bar does not
// jump.
void EnvironmentController::onUpdate() {
    // Kept within one turn so the phase never loses precision over a long session.
    timeCounter = std::fmod(timeCounter + kBarRadiansPerSecond * runtime().time().deltaTime, kFullTurn);
    // The circle's centre is 0.4 up, so y runs from 0.2 to 0.6 while x runs from -0.2 to 0.2.
    if (SceneObject* b = bar.get())
        b->transform().setLocalPosition(
            {kBarRadius * std::cos(timeCounter), kBarRadius * std::sin(timeCounter) + kBarHeight, 0});
}

namespace {
const auto kEnvironmentControllerFields = registerComponent<EnvironmentController>()
                                              .field("train", &EnvironmentController::train)
                                              .field("bar", &EnvironmentController::bar);
}  // namespace
