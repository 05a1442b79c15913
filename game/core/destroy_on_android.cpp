/*
 * Destroys its own scene object at start when running on Android, and does nothing on other
 * platforms.
 */
#include "game/core/destroy_on_android.h"

#include "engine/platform/platform.h"
#include "engine/scene/scene.h"

void DestroyOnAndroid::onStart() {
    if (engine::platformKind() == engine::PlatformKind::Android) object().destroy();
}

namespace {
const auto kDestroyOnAndroidFields = engine::registerComponent<DestroyOnAndroid>();
}  // namespace
