#pragma once

#include "engine/camera/camera.h"
#include "engine/input/input.h"
#include "game/core/location_messages.h"
#include "game/core/singleton.h"

class GameTitleController;
class Introduction;

// The game scene's answer to the game state: touch reaches the street only while playing,
// the title shows on the title state and the introduction runs on the first Play.
class GameDelegate : public NimbalooKit::Singleton<GameDelegate> {
    SUNNY_COMPONENT(GameDelegate)
  public:
    static constexpr int kMessageLocationChanged = ::kMessageLocationChanged;
    static constexpr int kMessageLocationFinishedTransition = ::kMessageLocationFinishedTransition;

    engine::Weak<GameTitleController> GameTitle;
    engine::Weak<engine::TouchRaycaster> touchRaycaster;
    engine::Weak<engine::Camera> mainCamera;

    void OnGameStateChanged();
    void OnGameStartedAfterIntroduction();

  protected:
    void onStart() override;

  private:
    void setTouch(bool on);
    void setTitleShown(bool shown);
    engine::Weak<Introduction> m_introduction;
};
