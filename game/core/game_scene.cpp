/*
 * Asks the ad manager at scene start to hide its loading panel and its on-screen log.
 */
#include "game/core/game_scene.h"

#include "engine/scene/scene.h"
#include "game/promotion/ad_manager.h"

void GameScene::onStart() {
    ADManager::Instance().HideLoadingPanel();
    ADManager::Instance().SetOnScreenLogVisible(false);
}

namespace {
const auto kGameSceneFields = engine::registerComponent<GameScene>();
}  // namespace
