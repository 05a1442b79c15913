#include "game/ui/game_title_controller.h"

#include "engine/scene/scene.h"

void GameTitleController::Show() {
    object().setActive(true);
}

namespace {
const auto kGameTitleControllerFields =
    engine::registerComponent<GameTitleController>().operation("Show", &GameTitleController::Show);
}  // namespace
