#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/tween/tween.h"
#include "game/interactables/drag_and_drop_events.h"
#include "game/interactables/while_drag_and_drop_events.h"

class Interactable;
class ChangeTransformOnDrag;
class PlayVolume;

// Carries an interactable under the finger: the object flies towards a point above the
// fingertip inside a box in front of the camera, the receivers under it are found by a ray
// on the receiver layer and told it is over them, and the drop is offered to them nearest first.
class InteractableDragAndDrop : public engine::Component,
                                public engine::IBeginDragHandler,
                                public engine::IDragHandler,
                                public engine::IEndDragHandler {
    SUNNY_COMPONENT(InteractableDragAndDrop)
  public:
    static constexpr uint32_t layerMaskForReceiversRaycast = 8192;  // layer 13
    static constexpr int kReceiverHits = 5;
    // The physics layer of the surface of what the child carries, for rules such as characters
    // not being shoved by it.
    static constexpr int kCarriedLayer = 15;

    engine::PhysicsMaterial DraggingMaterial;
    bool BackToStartingPositionWhenReleased = false;
    bool OverwriteInitialRotation = false;
    engine::Weak<engine::SceneObject> ReceiverToDeactivateOnDrag;
    bool IsDragging = false;
    std::shared_ptr<const engine::AudioClip> OnDragClip;
    std::shared_ptr<const engine::AudioClip> OnDropClip;
    float minPositionXOnDrag = -4.5f, maxPositionXOnDrag = 4.5f;
    float minPositionYOnDrag = 0.7f, maxPositionYOnDrag = 3.5f;
    float minPositionZOnDrag = -5, maxPositionZOnDrag = 2;
    float velocityStrength = 20;

    void onPointerBeginDrag(engine::PointerEventData& event) override;
    void onPointerDrag(engine::PointerEventData& event) override;
    // The one end of a drag: the engine sends it at the release, when the finger is taken away
    // and when the gesture is handed to another object. Lifting the finger needs nothing more.
    void onPointerEndDrag(engine::PointerEventData& event) override;

    void CancelDrag() { EndDrag(); }
    // `landed` runs once the object is home and free again.
    void ReturnToStartingPosition(std::function<void()> landed = {});
    // Hands a gesture in progress to another object, which carries on with the same finger.
    static bool TransferTouch(const engine::PointerEventData& pointerEvent,
                              engine::SceneObject& newTouchObject);

    engine::Vec3 GetInitialPosition() const { return m_initialPosition; }
    engine::Vec3 GetViewInitialScale() const { return m_initialScale; }
    engine::Vec3 GetViewInitialRotation() const {
        return OverwriteInitialRotation ? engine::Vec3{} : m_initialRotation;
    }
    Interactable* interactable() const { return m_interactable.get(); }
    int frameCount() const { return m_frameCount; }

    // A receiver under the carried object, with a handle that tells whether it still lives: the
    // list is kept between pointer moves, and a receiver may be destroyed meanwhile.
    struct ReceiverUnder {
        IDragAndDropEvents* events;
        engine::Weak<engine::Component> component;
    };
    const std::vector<ReceiverUnder>& receivers() const { return m_dragAndDropReceivers; }

  protected:
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

  private:
    bool refusesTouch() const;
    bool isCarriedBy(const engine::PointerEventData& event) const;
    bool followsFinger() const;
    void BeginDrag();
    void EndDrag();
    void OnGameStateChanged();
    void findReceivers();
    template <class Call>
    void forEachLiveReceiver(const Call& call);

    engine::Weak<Interactable> m_interactable;
    std::vector<IWhileDragAndDropEvents*> m_whileDragAndDrop;
    engine::Weak<ChangeTransformOnDrag> m_changeTransform;
    engine::Vec3 m_initialPosition, m_initialScale, m_initialRotation;
    engine::PhysicsMaterial m_oldDraggingMaterial;
    int m_surfaceLayer = 0;
    engine::Vec3 m_draggingVelocity;
    // Written by the pointer moves, read by the frame's update (see onPointerDrag).
    engine::Vec3 m_gestureScreenPosition;
    float m_distanceToCamera = 0;
    int m_frameCount = 0;
    // The finger that carries the object; another finger on it changes nothing.
    int m_pointerId = 0;
    std::array<engine::RaycastHit, kReceiverHits> m_newRaycastHits{};
    std::vector<ReceiverUnder> m_dragAndDropReceivers;
    // The box of the view the object is carried in; the finger cannot take it out of there.
    engine::Weak<PlayVolume> m_playVolume;
};
