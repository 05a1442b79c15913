#include "game/characters/capture_character_touch.h"

#include "engine/scene/scene.h"
#include "game/characters/capture_character.h"
#include "game/interactables/interactable.h"
#include "game/interactables/tap_answer.h"

using namespace engine;

void CaptureCharacterTouch::onCreate() {
    m_captureCharacter = object().getComponentInParent<CaptureCharacter>();
    m_touchCollider = getComponent<BoxCollider2D>();
}

void CaptureCharacterTouch::onPointerBeginDrag(PointerEventData& event) {
    CaptureCharacter* captor = m_captureCharacter.get();
    if (captor && captor->isSomeoneCaptured()) captor->ReleaseCapturedCharacter(&event);
}

void CaptureCharacterTouch::onPointerClick(PointerEventData& event) {
    CaptureCharacter* captor = m_captureCharacter.get();
    if (!captor || captor->OnTouchDetectorTap()) return;
    // A plain chair has nothing to do with a tap: the one sitting in it answers as anywhere else.
    Interactable* seated = captor->characterCaptured();
    BoxCollider2D* own = seated ? seated->touchDetector() : nullptr;
    if (TapAnswer* answer = own ? own->object().getComponent<TapAnswer>() : nullptr)
        answer->onPointerClick(event);
}

// The touch area stays upright on seats that turn or rock.
void CaptureCharacterTouch::onLateUpdate() {
    BoxCollider2D* touch = m_touchCollider.get();
    if (touch && touch->enabled()) transform().setRotation(Quat::identity());
}

namespace {
const auto kCaptureCharacterTouchFields = registerComponent<CaptureCharacterTouch>();
}  // namespace
