/*
 * Forwards drags on a button's touch area to the dock, together with the button they belong to.
 * The button is looked up among the parents at creation, while the dock comes from a registered
 * field. Start and end must both get through, because the dock claims a finger at the first and
 * releases it at the last.
 */
#include "game/dock/character_selection_button_touch_detector.h"

#include "engine/scene/scene.h"
#include "game/dock/character_selection_button.h"
#include "game/dock/character_selection_dock.h"

using namespace engine;

void CharacterSelectionButtonTouchDetector::onCreate() {
    m_button = object().getComponentInParent<CharacterSelectionButton>();
}

void CharacterSelectionButtonTouchDetector::onPointerBeginDrag(PointerEventData& event) {
    CharacterSelectionDock* d = dock.get();
    CharacterSelectionButton* button = m_button.get();
    // Both references are weak, so a drag without its dock or button is dropped.
    if (d && button) d->OnDragBeginOnButton(event, *button);
}

void CharacterSelectionButtonTouchDetector::onPointerDrag(PointerEventData& event) {
    CharacterSelectionDock* d = dock.get();
    CharacterSelectionButton* button = m_button.get();
    if (d && button) d->OnDragOnButton(event, *button);
}

void CharacterSelectionButtonTouchDetector::onPointerEndDrag(PointerEventData& event) {
    CharacterSelectionDock* d = dock.get();
    CharacterSelectionButton* button = m_button.get();
    if (d && button) d->OnDragEndOnButton(event, *button);
}

namespace {
const auto kCharacterSelectionButtonTouchDetectorFields =
    registerComponent<CharacterSelectionButtonTouchDetector>().field(
        "dock", &CharacterSelectionButtonTouchDetector::dock);
}  // namespace
