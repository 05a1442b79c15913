/*
 * Turns each click into two rounds of calls, code listeners first, then the scene's bindings.
 */
#include "game/interactables/tap_detector.h"

#include "engine/scene/scene.h"

using namespace engine;

void TapDetector::onPointerClick(PointerEventData&) {
    tapped.invoke();
    onTap.invoke();
}

namespace {
const auto kTapDetectorFields = registerComponent<TapDetector>().field("onTap", &TapDetector::onTap);
}  // namespace
