/*
 * Turns or slides a door leaf and keeps what lies behind it in step. A tap stops the running
 * tweens, flips isDoorOpen and updates the sound, detectors, collider and IDoorEvents listener
 * before the leaf begins to move, so other code sees the new state at once. ForceCloseDoor takes a
 * similar path but does not tell the listener.
 */
#include "game/town/door.h"

#include "engine/scene/scene.h"
#include "game/core/game_manager.h"
#include "game/core/missing_part.h"
#include "game/core/scene_sound.h"

using namespace engine;

// The leaf is not turned here, so its pose in the scene has to match the starting isDoorOpen.
void Door::onStart() {
    applyDetectorsAndCollider();
    m_doorEvents = getComponent<IDoorEvents>();
}

void Door::applyDetectorsAndCollider() {
    for (auto& detector : DetectorsActivatedWhenOpened)
        if (SceneObject* o = detector.get()) o->setActive(isDoorOpen);
    transform().setLocalPosition(isDoorOpen ? ColliderPositionOpen : ColliderPositionClosed);
    transform().setLocalScale(isDoorOpen ? ColliderScaleOpen : ColliderScaleClosed);
}

void Door::playDoorSound(bool open) {
    GameManager::PlaySound(open ? &SceneSound::OpenDoor : &SceneSound::CloseDoor,
                           open ? OnDoorOpenClip : OnDoorClosedClip);
}

void Door::OnTap() {
    // Both are stopped so that a quick second tap does not leave two tweens pulling the leaf in
    // opposite directions.
    m_rotation.kill(false);
    m_slide.kill(false);
    isDoorOpen = !isDoorOpen;
    playDoorSound(isDoorOpen);
    applyDetectorsAndCollider();
    if (m_doorEvents) m_doorEvents->OnDoorChanged(isDoorOpen);
    SceneObject* leaf = DoorTransform.get();
    // The state, sound and listener are already up to date by now, so a missing leaf costs only
    // the animation.
    if (!leaf) return reportMissingPart(*this, "DoorTransform");
    if (isDoorOpen) {
        m_rotation = OutBack
                         ? tween::localRotate(leaf->transform(), DoorOpenedAngle, 0.5f).ease(Ease::OutBack)
                         : tween::localRotate(leaf->transform(), DoorOpenedAngle, 0.4f).ease(Ease::OutQuint);
    } else {
        m_rotation = tween::localRotate(leaf->transform(), DoorClosedAngle, 0.3f).ease(Ease::InOutQuad);
    }
    // The rotation above runs for a drawer too, so one that should only slide needs equal opened
    // and closed angles.
    if (IsDrawer)
        m_slide = tween::localMove(leaf->transform(),
                                   isDoorOpen ? DrawerPositionOpened : DrawerPositionClosed, 0.3f)
                      .ease(Ease::OutQuint);
}

void Door::ForceCloseDoor() {
    m_rotation.kill(false);
    playDoorSound(false);
    isDoorOpen = false;
    applyDetectorsAndCollider();
    if (SceneObject* leaf = DoorTransform.get())
        m_rotation = tween::localRotate(leaf->transform(), DoorClosedAngle, 0.3f).ease(Ease::InOutQuad);
}

bool SlidingDoor::GetIfDoorOpen() const {
    const Door* other = otherDoor.get();
    // Reads the other panel's isDoorOpen, not its GetIfDoorOpen: two panels that name each other
    // would otherwise call back and forth without end. With both open the result is false; with no
    // other panel it is isDoorOpen alone.
    return isDoorOpen && !(other && other->isDoorOpen);
}

namespace {
// One list serves both types: a field added to Door is registered here once, and the returned
// builder lets SlidingDoor append its own.
template <class T>
TypeBuilder<T> registerDoor() {
    return registerComponent<T>()
        .field("DoorTransform", &Door::DoorTransform)
        .field("DetectorsActivatedWhenOpened", &Door::DetectorsActivatedWhenOpened)
        .field("ColliderScaleOpen", &Door::ColliderScaleOpen)
        .field("ColliderScaleClosed", &Door::ColliderScaleClosed)
        .field("ColliderPositionOpen", &Door::ColliderPositionOpen)
        .field("ColliderPositionClosed", &Door::ColliderPositionClosed)
        .field("DoorOpenedAngle", &Door::DoorOpenedAngle)
        .field("DoorClosedAngle", &Door::DoorClosedAngle)
        .field("IsDrawer", &Door::IsDrawer)
        .field("DrawerPositionOpened", &Door::DrawerPositionOpened)
        .field("DrawerPositionClosed", &Door::DrawerPositionClosed)
        .field("OutBack", &Door::OutBack)
        .field("OnDoorOpenClip", &Door::OnDoorOpenClip)
        .field("OnDoorClosedClip", &Door::OnDoorClosedClip)
        .field("isDoorOpen", &Door::isDoorOpen);
}
const auto kDoorFields = registerDoor<Door>();
const auto kSlidingDoorFields = registerDoor<SlidingDoor>().field("otherDoor", &SlidingDoor::otherDoor);
}  // namespace
