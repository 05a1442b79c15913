/*
 * Keeps one character parked under a view that rises, drops and slides sideways, while the dock
 * moves the button itself from slot to slot. On creation the button adds itself to the street's
 * dock, which then orders it, enables it and has it raised or lowered. Vertical and sideways
 * movement are separate tweens on the same view, so either can be restarted without stopping the
 * other. Edge checks measure the button, not the view, and so are not disturbed by the push they
 * cause.
 */
#include "game/dock/character_selection_button.h"

#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "game/characters/character.h"
#include "game/dock/character_selection_dock.h"
#include "game/town/scene_controller.h"

using namespace engine;

namespace {
constexpr float kDropInSeconds = 0.4f;
constexpr float kSlideSeconds = 0.5f;
constexpr float kDropInHeight = 1;
// In front of the strip, so the character hides nothing behind it.
constexpr float kViewDepth = -0.4f;
}  // namespace

// The view has to be found first, since view() reads m_view. It starts lowered, and without a
// street or dock the button goes unlisted here.
void CharacterSelectionButton::onCreate() {
    m_view = object().findChild("View");
    if (SceneObject* touch = object().findChild("TouchDetector"))
        m_touchDetector = touch->getComponent<BoxCollider2D>();
    if (Character* character = originalCharacter.get()) character->selectionButton = this;
    SceneController* street = SceneController::instance();
    if (CharacterSelectionDock* dock = street ? street->characterSelectionDock.get() : nullptr)
        dock->characterSelectionButtons.emplace_back(this);
    if (Transform* v = view()) {
        Vec3 at = v->localPosition();
        v->setLocalPosition({at.x, hiddenVerticalPosition, at.z});
    }
}

Transform* CharacterSelectionButton::view() const {
    SceneObject* v = m_view.get();
    return v ? &v->transform() : nullptr;
}

// More than a query: it also switches the button. With no current room or no character the answer
// is false, so the button is enabled.
bool CharacterSelectionButton::CheckIfCharacterIsInActualRoom() {
    SceneController* street = SceneController::instance();
    RoomController* room = street ? street->GetActualRoom() : nullptr;
    Character* character = originalCharacter.get();
    bool here = room && character && room->CheckIfCharacterIsInRoom(*character);
    SetButtonEnabled(!here);
    return here;
}

void CharacterSelectionButton::SetButtonEnabled(bool isEnabled) {
    if (SceneObject* v = m_view.get()) v->setActive(isEnabled);
    if (BoxCollider2D* touch = m_touchDetector.get()) touch->setEnabled(isEnabled);
    object().setActive(isEnabled);
}

void CharacterSelectionButton::SetCharacterInDock() {
    Character* character = originalCharacter.get();
    SceneObject* v = m_view.get();
    if (!character || !v) return;
    character->SetCharacterInSelectionBar(*v);
    // Set after the hand-over, because parkedCharacterPosition is measured in the view.
    character->transform().setLocalPosition(parkedCharacterPosition);
}

void CharacterSelectionButton::AddCharacterToButton() {
    SetCharacterInDock();
    Transform* v = view();
    if (!v) return;
    // While this is set, ReorderButtons puts the button straight into its slot, so the character
    // drops in without sliding sideways as well.
    isAnimating = true;
    m_popAnimation.kill();
    v->setLocalPosition({0, kDropInHeight, kViewDepth});
    Weak<CharacterSelectionButton> self(this);
    m_popAnimation = tween::localMoveY(*v, posY, kDropInSeconds).ease(Ease::OutBack).onComplete([self] {
        if (self) self->isAnimating = false;
    });
}

void CharacterSelectionButton::Pop(float delay) {
    m_popAnimation.kill();
    if (originalCharacter)
        SetCharacterInDock();
    else
        log::warning("Character Button doesn't have a Character reference");
    if (Transform* v = view()) {
        v->setLocalPosition({0, hiddenVerticalPosition, kViewDepth});
        m_popAnimation = tween::localMoveY(*v, posY, kSlideSeconds).ease(Ease::OutQuint).delay(delay);
    }
    // Has to come last: the view was just reset to x 0, and a button outside the band needs its
    // side offset back at once.
    CheckEdgePosition(true);
}

void CharacterSelectionButton::GoDown() {
    m_popAnimation.kill();
    if (Transform* v = view())
        m_popAnimation = tween::localMoveY(*v, hiddenVerticalPosition, kSlideSeconds).ease(Ease::OutExpo);
}

// The position is read in the frame that holds the strip, so scrolling counts: an unscaled strip
// at 2 with a slot at -3 gives -1. Unless isStart forces it, a move starts only when the button
// crosses the margin, which keeps a running tween from being restarted on each check.
void CharacterSelectionButton::CheckEdgePosition(bool isStart) {
    Transform* strip = transform().parent();
    Transform* frame = strip ? strip->parent() : nullptr;
    const float x =
        frame ? frame->inverseTransformPoint(transform().position()).x : transform().localPosition().x;
    const float m = CharacterSelectionDock::visibleCharacterMargin;
    const bool animated = !isStart;
    if (x > m) {
        if (isVisibleOnScreen || isStart) GoToEdge(1, animated);
    } else if (x < -m) {
        if (isVisibleOnScreen || isStart) GoToEdge(-1, animated);
    } else if (std::abs(x) < m && (!isVisibleOnScreen || isStart)) {
        GoToCenter(animated);
    }
}

void CharacterSelectionButton::GoToEdge(int direction, bool useTransition) {
    isVisibleOnScreen = false;
    edgeSide = direction;
    moveViewX(kEdgeOffset * direction, useTransition);
}

void CharacterSelectionButton::GoToCenter(bool useTransition) {
    isVisibleOnScreen = true;
    edgeSide = 0;
    moveViewX(0, useTransition);
}

void CharacterSelectionButton::moveViewX(float x, bool useTransition) {
    m_edgeAnimation.kill();
    Transform* v = view();
    if (!v) return;
    if (useTransition) {
        m_edgeAnimation = tween::localMoveX(*v, x, kSlideSeconds).ease(Ease::OutExpo);
        return;
    }
    Vec3 at = v->localPosition();
    v->setLocalPosition({x, at.y, at.z});
}

namespace {
const auto kCharacterSelectionButtonFields =
    registerComponent<CharacterSelectionButton>()
        .field("originalCharacter", &CharacterSelectionButton::originalCharacter)
        .field("posY", &CharacterSelectionButton::posY)
        .field("parkedCharacterPosition", &CharacterSelectionButton::parkedCharacterPosition);
}  // namespace
