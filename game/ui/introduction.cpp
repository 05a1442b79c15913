#include "game/ui/introduction.h"

#include "engine/camera/camera.h"
#include "engine/scene/scene.h"
#include "game/core/scene_sound.h"
#include "game/core/volume_fade.h"
#include "game/town/scene_controller.h"
#include "game/ui/game_ui_manager.h"

using namespace engine;

void Introduction::onStart() {
    SceneController* grid = SceneController::instance();
    Camera* camera = Camera::main();
    if (!grid || !camera) return;
    camera->transform().setLocalPosition(grid->startingCameraPosition);
    camera->transform().setLocalEulerAngles(grid->startingCameraRotation);
    if (SceneSound* sounds = SceneSound::instance())
        sounds->StartLoop(&SceneSound::backgroundMusic, &SceneSound::musicSource, 1);
}

void Introduction::ShowIntroduction() {
    if (SceneSound* sounds = SceneSound::instance()) {
        sounds->StartLoop(&SceneSound::backgroundAmbiance, &SceneSound::ambianceSource, 0);
        if (AudioSource* ambiance = sounds->ambianceSource.get()) FadeVolume(*ambiance, 0.3f, 2);
        // The introduction ends here for now, and with it the music settles to the street's level.
        if (AudioSource* music = sounds->musicSource.get()) FadeVolume(*music, 0.5f, 0.5f);
    }
    if (GameUIManager* hud = GameUIManager::instance()) hud->HideGameIntroBars();
}

namespace {
const auto kIntroductionFields =
    registerComponent<Introduction>().operation("ShowIntroduction", &Introduction::ShowIntroduction);
}  // namespace
