#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/tween/tween.h"

// Told of every change a tap makes to a door on the same object.
class IDoorEvents {
  public:
    virtual ~IDoorEvents() = default;
    virtual void OnDoorChanged(bool isDoorOpen) = 0;
};

// A hinged door or a drawer the child opens and closes with a tap (a fridge, a cupboard).
// What stands behind it can be reached only while it is open.
class Door : public engine::Component, public engine::IPointerClickHandler {
    SUNNY_COMPONENT(Door)
  public:
    engine::Weak<engine::SceneObject> DoorTransform;
    std::vector<engine::Weak<engine::SceneObject>> DetectorsActivatedWhenOpened;
    engine::Vec3 ColliderScaleOpen{1, 1, 1}, ColliderScaleClosed{1, 1, 1};
    engine::Vec3 ColliderPositionOpen, ColliderPositionClosed;
    engine::Vec3 DoorOpenedAngle{0, 90, 0};
    engine::Vec3 DoorClosedAngle{0, 0, 0};
    bool IsDrawer = false;
    engine::Vec3 DrawerPositionOpened, DrawerPositionClosed;
    bool OutBack = true;
    std::shared_ptr<const engine::AudioClip> OnDoorOpenClip, OnDoorClosedClip;
    bool isDoorOpen = false;

    void OnTap();
    void ForceCloseDoor();
    virtual bool GetIfDoorOpen() const { return isDoorOpen; }
    void onPointerClick(engine::PointerEventData&) override { OnTap(); }

  protected:
    void onStart() override;

  private:
    void applyDetectorsAndCollider();
    void playDoorSound(bool open);

    engine::TweenHandle m_rotation;
    engine::TweenHandle m_slide;
    IDoorEvents* m_doorEvents = nullptr;
};

// One panel of a pair of sliding panels: the space behind it counts as open only while this
// panel is open and the other one is shut.
class SlidingDoor : public Door {
    SUNNY_COMPONENT(SlidingDoor)
  public:
    engine::Weak<Door> otherDoor;
    bool GetIfDoorOpen() const override;
};
