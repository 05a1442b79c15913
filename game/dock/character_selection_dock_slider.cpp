/*
 * Turns pointer events on the handle into the dock's height and its open or closed state. A drag
 * adds up the finger's movement in m_deltaY and sets the height directly; its end, like a tap,
 * goes through OpenDock or CloseDock, which flip dockOpened, tell selectionDock and start the
 * slide. Height and handle scale are animated apart: m_dockAnimation holds the slide, while
 * m_isDragging and m_squashAnimation keep onUpdate from writing the scale during a gesture.
 */
#include "game/dock/character_selection_dock_slider.h"

#include <cmath>

#include "engine/camera/camera.h"
#include "engine/scene/scene.h"
#include "game/core/game_manager.h"
#include "game/core/missing_part.h"
#include "game/core/scene_sound.h"
#include "game/dock/character_selection_dock.h"
#include "game/promotion/ad_manager.h"

using namespace engine;

namespace {
constexpr float kSlideSeconds = 0.5f;
constexpr float kSettleSeconds = 0.5f;
constexpr float kTapSquashSeconds = 0.1f;
// Longer than kTapSquashSeconds, so the squash has ended before the settling tween starts on the
// same scale.
constexpr float kTapSettleDelay = 0.15f;
// Past the bottom, half the finger's travel squashes the handle; this much squash, or this much
// stretch past the top, lets go on its own.
constexpr float kOvershootBelow = 0.5f;
constexpr float kLetGoSquash = 1;
// Negative because stretch past the top is counted below zero: with expandedPosition at 0.83, the
// handle lets go once m_deltaY passes 1.18.
constexpr float kLetGoStretch = -0.35f;
constexpr float kIntroductionHeight = -0.5f;
constexpr float kWobble = 0.02f, kWobbleSpeed = 6;
}  // namespace

float CharacterSelectionDockSlider::touchY(const PointerEventData& event) const {
    Camera* camera = Camera::main();
    if (!camera) return 0;
    // The depth comes from the point that was pressed, so finger movement is measured in world
    // units at the handle's own distance from the camera.
    float depth = event.pressHit.worldPosition.z - camera->transform().position().z;
    return camera->screenToWorldPoint({event.position.x, event.position.y, depth}).y;
}

void CharacterSelectionDockSlider::onPointerBeginDrag(PointerEventData& event) {
    m_isDragging = true;
    SceneObject* dock = dockTransform.get();
    // Starting from the dock's present height keeps it from jumping under the finger; m_touchStart
    // keeps that height so endDrag can tell up from down.
    m_deltaY = m_touchStart = dock ? dock->transform().localPosition().y : 0;
    m_deltaTouchPosition = m_lastTouchPosition = touchY(event);
}

void CharacterSelectionDockSlider::onPointerDrag(PointerEventData& event) {
    m_isDragging = true;
    float y = touchY(event);
    m_deltaTouchPosition = y - m_lastTouchPosition;
    m_lastTouchPosition = y;
    m_deltaY += m_deltaTouchPosition;
    float height = 0, overshoot = 0;
    bool letGo = false;
    if (m_deltaY < 0) {
        // At m_deltaY = -1 the overshoot is 0.5 and the handle scales to 1.5 wide by 0.75 high; it
        // lets go below -2. The dock itself stays at 0.
        overshoot = std::abs(m_deltaY * kOvershootBelow);
        letGo = overshoot > kLetGoSquash;
    } else if (m_deltaY <= expandedPosition) {
        height = m_deltaY;
    } else {
        height = expandedPosition;
        // At m_deltaY = 1.03 and expandedPosition = 0.83 the overshoot is -0.2, which makes the
        // handle 0.8 wide and 1.1 high.
        overshoot = expandedPosition - std::abs(m_deltaY);
        letGo = overshoot < kLetGoStretch;
    }
    // A slide still running would fight the finger over the height.
    m_dockAnimation.kill();
    if (SceneObject* dock = dockTransform.get()) dock->transform().setLocalPosition({0, height, 0});
    if (SceneObject* handle = dragger.get())
        handle->transform().setLocalScale({1 + overshoot, 1 - 0.5f * overshoot, 1});
    if (letGo) endDrag(event);
}

void CharacterSelectionDockSlider::onPointerEndDrag(PointerEventData& event) {
    endDrag(event);
}

void CharacterSelectionDockSlider::endDrag(const PointerEventData&) {
    // Only the net direction counts, not the distance: ending above the starting height opens,
    // anything else closes.
    if (m_deltaY > m_touchStart)
        OpenDock();
    else
        CloseDock(true);
    SceneObject* handle = dragger.get();
    if (!handle) {
        m_isDragging = false;
        return;
    }
    tween::killAll(handle->transform());
    Weak<CharacterSelectionDockSlider> self(this);
    // m_isDragging stays true until the handle has settled, otherwise onUpdate would overwrite the
    // scale on each frame. The weak reference covers a slider destroyed before then.
    tween::scale(handle->transform(), Vec3{1, 1, 1}, kSettleSeconds)
        .ease(Ease::OutElastic)
        .onComplete([self] {
            if (self) self->m_isDragging = false;
        });
}

void CharacterSelectionDockSlider::onPointerClick(PointerEventData&) {
    if (dockOpened) {
        CloseDock(true);
        squash({0.8f, 1.2f, 1}, kTapSettleDelay);
    } else {
        OpenDock();
        squash({1.2f, 0.8f, 1}, kTapSettleDelay);
    }
    ADManager::Instance().ShowBlackAd();
}

// Queues two tweens on one scale: the squash runs for 0.1 s, the elastic return starts at 0.15 s
// and ends at 0.65 s. Only the return is kept in m_squashAnimation, as it is the one that ends
// last.
void CharacterSelectionDockSlider::squash(Vec3 scale, float delay) {
    SceneObject* handle = dragger.get();
    if (!handle) return reportMissingPart(*this, "dragger");
    Transform& t = handle->transform();
    tween::killAll(t);
    tween::scale(t, scale, kTapSquashSeconds);
    m_squashAnimation = tween::scale(t, Vec3{1, 1, 1}, kSettleSeconds).ease(Ease::OutElastic).delay(delay);
}

void CharacterSelectionDockSlider::moveDock(float y, float delay) {
    SceneObject* dock = dockTransform.get();
    if (!dock) return reportMissingPart(*this, "dockTransform");
    // One slide at a time: the new one starts from wherever the old one had brought the dock.
    m_dockAnimation.kill();
    m_dockAnimation = tween::localMoveY(dock->transform(), y, kSlideSeconds).ease(Ease::OutExpo).delay(delay);
}

// Does nothing when already open, so the sound and Show are not repeated. The flag flips before
// the slide has finished, so a tap in mid-slide reverses it.
void CharacterSelectionDockSlider::OpenDock() {
    if (dockOpened) return;
    if (CharacterSelectionDock* dock = selectionDock.get()) dock->Show();
    dockOpened = true;
    moveDock(expandedPosition);
    GameManager::PlaySound(&SceneSound::OpenWindow);
}

void CharacterSelectionDockSlider::CloseDock(bool shouldPlaySound) {
    if (!dockOpened) return;
    if (CharacterSelectionDock* dock = selectionDock.get()) dock->Hide();
    dockOpened = false;
    moveDock(collapsedPosition);
    if (shouldPlaySound) GameManager::PlaySound(&SceneSound::ParentalGateWrongButton);
}

// Jumps to the introduction height without a slide and leaves dockOpened and selectionDock alone.
void CharacterSelectionDockSlider::HideDockForIntroduction() {
    SceneObject* dock = dockTransform.get();
    if (!dock) return;
    m_dockAnimation.kill();
    Vec3 at = dock->transform().localPosition();
    dock->transform().setLocalPosition({at.x, kIntroductionHeight, at.z});
}

void CharacterSelectionDockSlider::ShowDockAfterIntroduction() {
    // Set directly rather than through CloseDock, which would return early on a closed dock and
    // never bring it back up. The slide waits 0.5 s and takes another 0.5 s.
    dockOpened = false;
    moveDock(collapsedPosition, kSlideSeconds);
}

void CharacterSelectionDockSlider::onUpdate() {
    SceneObject* handle = dragger.get();
    // A tap's squash plays out before the breathing takes over again.
    if (m_isDragging || !handle || m_squashAnimation.isActive()) return;
    // Width and height swing between 0.98 and 1.02, a quarter turn apart, about once a second.
    float t = kWobbleSpeed * static_cast<float>(runtime().time().time);
    handle->transform().setLocalScale({1 + kWobble * std::cos(t), 1 + kWobble * std::sin(t), 1});
}

namespace {
const auto kCharacterSelectionDockSliderFields =
    registerComponent<CharacterSelectionDockSlider>()
        .field("selectionDock", &CharacterSelectionDockSlider::selectionDock)
        .field("dockTransform", &CharacterSelectionDockSlider::dockTransform)
        .field("dragger", &CharacterSelectionDockSlider::dragger)
        .field("dockOpened", &CharacterSelectionDockSlider::dockOpened)
        .field("expandedPosition", &CharacterSelectionDockSlider::expandedPosition)
        .field("collapsedPosition", &CharacterSelectionDockSlider::collapsedPosition)
        .operation("OpenDock", &CharacterSelectionDockSlider::OpenDock)
        .operation("HideDockForIntroduction", &CharacterSelectionDockSlider::HideDockForIntroduction)
        .operation("ShowDockAfterIntroduction", &CharacterSelectionDockSlider::ShowDockAfterIntroduction);
}  // namespace
