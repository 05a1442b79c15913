/*
 * Turns the start of a drag on a character's body part into a drag of whatever is worn there. The
 * item is looked up from the character and the slot; with none found, the drag does nothing.
 * Otherwise the character's own collider goes off for a moment, the item is released from wearing,
 * and the pointer event is passed to the item's collider.
 */
#include "game/characters/release_wearable.h"

#include "engine/scene/scene.h"
#include "engine/tween/tween.h"
#include "game/characters/character.h"
#include "game/characters/interactable_wearable.h"
#include "game/interactables/interactable.h"
#include "game/interactables/interactable_drag_and_drop.h"

using namespace engine;

void ReleaseWearable::onStart() {
    if (::Character* character = Character.get()) m_interactable = character->getComponent<Interactable>();
}

void ReleaseWearable::onPointerBeginDrag(PointerEventData& event) {
    ::Character* character = Character.get();
    InteractableWearable* wearable = character ? character->GetWearable(BodyPart) : nullptr;
    Interactable* item = wearable ? wearable->interactable() : nullptr;
    if (!item) return;
    // The same touch must not pick the character up as well. A seated character's own touch stays
    // off: only its seat may let it go.
    if (Interactable* own = m_interactable.get())
        if (BoxCollider2D* touch = own->touchDetector(); touch && touch->enabled()) {
            touch->setEnabled(false);
            // Both references are weak because either object may be gone when the half second is
            // over. The collider also stays off if a captor or the dock has the character by then.
            Weak<BoxCollider2D> weak(touch);
            Weak<::Character> who(character);
            tween::sequence().appendInterval(kCharacterTouchOffSeconds).appendCallback([weak, who] {
                ::Character* c = who.get();
                BoxCollider2D* t = weak.get();
                if (t && c && !c->GetCaptor() && !c->isCharacterInDock) t->setEnabled(true);
            });
        }
    wearable->ReleaseFromWearing(false);
    if (BoxCollider2D* itemTouch = item->touchDetector())
        InteractableDragAndDrop::TransferTouch(event, itemTouch->object());
}

namespace {
const auto kReleaseWearableFields = registerComponent<ReleaseWearable>()
                                        .field("Character", &ReleaseWearable::Character)
                                        .field("BodyPart", &ReleaseWearable::BodyPart);
}  // namespace
