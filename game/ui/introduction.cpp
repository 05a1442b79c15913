#include "game/ui/introduction.h"

#include "engine/camera/camera.h"
#include "engine/scene/scene.h"
#include "game/town/scene_controller.h"
#include "game/ui/game_ui_manager.h"

using namespace engine;

void Introduction::onStart() {
    SceneController* grid = SceneController::instance();
    Camera* camera = Camera::main();
    if (!grid || !camera) return;
    camera->transform().setLocalPosition(grid->startingCameraPosition);
    camera->transform().setLocalEulerAngles(grid->startingCameraRotation);
}

void Introduction::ShowIntroduction() {
    if (GameUIManager* hud = GameUIManager::instance()) hud->HideGameIntroBars();
}

namespace {
const auto kIntroductionFields =
    registerComponent<Introduction>().operation("ShowIntroduction", &Introduction::ShowIntroduction);
}  // namespace
