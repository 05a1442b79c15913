/*
 * Asks the scene manager, on a tap, for a single load of the scene named in the component's
 * registered field.
 */
#include "game/core/scene_loader.h"

#include "engine/log/log.h"
#include "engine/scene/scene.h"

void SceneLoader::onPointerClick(engine::PointerEventData&) {
    runtime().service<engine::SceneManager>().loadSingle(sceneName);
    engine::log::info("SceneLoader:场景切换到", sceneName);
}

namespace {
const auto kSceneLoaderFields =
    engine::registerComponent<SceneLoader>().field("sceneName", &SceneLoader::sceneName);
}  // namespace
