/*
 * A tap on a side arrow becomes an animated scroll of the dock's strip by `delta` slots.
 */
#include "game/dock/character_selection_arrow_touch_detector.h"

#include "engine/scene/scene.h"
#include "game/dock/character_selection_dock.h"

using namespace engine;

void CharacterSelectionArrowTouchDetector::onPointerClick(PointerEventData&) {
    // The dock snaps to a whole slot and clamps the result, so a tap at the end moves nothing
    // further.
    if (CharacterSelectionDock* dock = characterSelectionDock.get())
        dock->SetCharactersGroupInPosition(delta, true);
}

namespace {
const auto kCharacterSelectionArrowTouchDetectorFields =
    registerComponent<CharacterSelectionArrowTouchDetector>()
        .field("characterSelectionDock", &CharacterSelectionArrowTouchDetector::characterSelectionDock)
        .field("delta", &CharacterSelectionArrowTouchDetector::delta);
}  // namespace
