#pragma once

#include "engine/core/core.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "game/core/singleton.h"

// The HUD over the street: the travel arrows, the menu button and the letterbox bars of the
// introduction. Turns the buttons' taps into moves of the grid and changes of the game state.
class GameUIManager : public NimbalooKit::Singleton<GameUIManager> {
    SUNNY_COMPONENT(GameUIManager)
  public:
    engine::Weak<engine::SceneObject> MenuButton;
    engine::Weak<engine::SceneObject> LeftArrow;
    engine::Weak<engine::SceneObject> RightArrow;
    engine::Weak<engine::SceneObject> GameTitleGroup;
    engine::Weak<engine::SceneObject> GameIntroGroup;
    engine::Weak<engine::SceneObject> GameIntroLowerBar;
    engine::Weak<engine::SceneObject> GameIntroUpperBar;

    void OnTapChangeRoomButton(int direction);
    void OnTapMoveDepthButton(int depth);
    void OnTapOnPlayButton();
    void OnTapOnHomeButton();
    void OnTapOnParentalControlButton();
    void HideMenuButtonForIntroduction();
    void HideGameTitle();
    void ShowGameIntroBars();
    void HideGameIntroBars();
    void SetDirectionArrows();
    void OnGameStateChanged();

    bool isFirstTime() const { return m_isFirstTime; }

  protected:
    void onCreate() override;
    void onStart() override;

  private:
    bool acceptTravelTap();

    bool m_isFirstTime = true;
    bool m_isMovingRooms = false;
    engine::Sequence m_travelGuard;
};
