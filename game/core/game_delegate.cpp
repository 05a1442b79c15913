/*
 * Applies each game state to the game scene: whether touch is on, whether the title is visible and
 * when the introduction runs. At start it subscribes to the game manager and then runs the handler
 * once by hand; later changes arrive through the subscription. The handler takes no argument and
 * reads the current state from the manager.
 */
#include "game/core/game_delegate.h"

#include "engine/scene/scene.h"
#include "game/core/game_manager.h"
#include "game/town/scene_controller.h"
#include "game/ui/game_title_controller.h"
#include "game/ui/game_ui_manager.h"
#include "game/ui/introduction.h"
#include "game/ui/ui_controller.h"

using namespace engine;

void GameDelegate::onStart() {
    if (Camera* camera = mainCamera.get())
        if (UIController* ui = UIController::instance()) ui->AddCameraBlur(*camera);
    if (GameManager* manager = GameManager::instance()) {
        manager->subscribe(*this, &GameDelegate::OnGameStateChanged);
    }
    // The title starts hidden, whatever the scene has set; the state handler below can show it
    // again.
    setTitleShown(false);
    m_introduction = getComponent<Introduction>();
    // The state may have been set before this object subscribed, so the current one is applied
    // now. The introduction must be looked up first, as the Intro case uses it.
    OnGameStateChanged();
}

void GameDelegate::setTouch(bool on) {
    if (TouchRaycaster* raycaster = touchRaycaster.get()) raycaster->setEnabled(on);
    // A pause also drops what a finger holds: the event system forgets its gestures.
    if (!on) runtime().service<EventSystem>().cancelAll();
}

void GameDelegate::setTitleShown(bool shown) {
    if (GameTitleController* title = GameTitle.get()) title->object().setActive(shown);
}

void GameDelegate::OnGameStateChanged() {
    GameManager* manager = GameManager::instance();
    if (!manager) return;
    switch (manager->gameState()) {
        case GameState::Intro:
            setTouch(false);
            setTitleShown(false);
            if (Introduction* intro = m_introduction.get()) intro->ShowIntroduction();
            break;
        case GameState::GameTitle:
            setTouch(false);
            if (GameTitleController* title = GameTitle.get()) title->Show();
            break;
        case GameState::Playing:
            setTitleShown(false);
            setTouch(true);
            if (GameUIManager* hud = GameUIManager::instance()) hud->HideGameTitle();
            break;
        // Leaves the title as it was; going back to Playing turns touch on again.
        case GameState::Paused:
            setTouch(false);
            break;
    }
}

void GameDelegate::OnGameStartedAfterIntroduction() {
    if (SceneController* grid = SceneController::instance()) grid->StartCountingTime();
}

namespace {
const auto kGameDelegateFields = registerComponent<GameDelegate>()
                                     .field("GameTitle", &GameDelegate::GameTitle)
                                     .field("touchRaycaster", &GameDelegate::touchRaycaster)
                                     .field("mainCamera", &GameDelegate::mainCamera);
}  // namespace
