/*
 * Checks the back key every frame and gives a press to the first taker in a fixed order. A loading
 * window that is busy swallows it, otherwise an open popup is closed, and only then does the game
 * state decide. From Playing it goes to the title, and on the title it opens the info window with
 * the quit question. In the Intro and Paused states the press does nothing.
 */
#include "game/ui/android_button_controller.h"

#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene.h"
#include "game/core/game_manager.h"
#include "game/ui/info_window.h"
#include "game/ui/loading_window.h"
#include "game/ui/ui_controller.h"

using namespace engine;

namespace {
std::string textOf(const Asset<LocalizedTextCollection>& collection) {
    return collection ? collection->localizedText() : std::string();
}
}  // namespace

void AndroidButtonController::onUpdate() {
    if (!runtime().service<Input>().wasPressedThisFrame(Key::Back)) return;
    UIController* ui = UIController::instance();
    if (!ui) return;
    if (LoadingWindow* loading = ui->loadingWindow.get(); loading && loading->isLoading()) return;
    if (PopupUIManagerWindowBase* top = ui->actualPopup()) {
        top->Close(true, 0, false);
        return;
    }
    GameManager* manager = GameManager::instance();
    if (!manager) return;
    if (manager->gameState() == GameState::Playing) {
        manager->SetGameState(GameState::GameTitle);
    } else if (manager->gameState() == GameState::GameTitle) {
        // The negative answer is the left button and carries an empty action, so tapping it only
        // closes the window. The right button is the one that calls requestQuit.
        if (InfoWindow* info = ui->infoTextWindow.get())
            info->Show(textOf(quitGameTitle), textOf(quitGameQuestion), textOf(quitGameNegative), {},
                       textOf(quitGameAffirmative), [] { requestQuit(); });
    }
}

namespace {
const auto kAndroidButtonControllerFields =
    registerComponent<AndroidButtonController>()
        .field("quitGameTitle", &AndroidButtonController::quitGameTitle)
        .field("quitGameQuestion", &AndroidButtonController::quitGameQuestion)
        .field("quitGameAffirmative", &AndroidButtonController::quitGameAffirmative)
        .field("quitGameNegative", &AndroidButtonController::quitGameNegative);
}  // namespace
