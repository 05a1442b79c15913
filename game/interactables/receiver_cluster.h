#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/math/math.h"
#include "game/interactables/drag_and_drop_events.h"

class Door;
class IClusterEvents;
class InteractableCluster;

// A pile or dispenser of like objects: members wait frozen in a row of slots under the
// cluster's group, and a drag on the cluster's touch area pulls one out.
class ReceiverCluster : public engine::Component, public IDragAndDropEvents {
    SUNNY_COMPONENT(ReceiverCluster)
  public:
    engine::Weak<engine::SceneObject> ClusterGroup;
    engine::Weak<engine::SceneObject> SpawnPoint;
    int MaxClusterMembers = 0;
    engine::Vec3 FirstMemberLocalPosition;
    engine::Vec3 MembersLocalRotation;
    float SeparationBetweenMembersInX = 0;
    float SeparationBetweenMembersInY = 0;
    bool HideMembers = false;
    bool IsCovered = false;
    std::shared_ptr<const engine::AudioClip> OnCollectedInteractableClip;
    std::shared_ptr<const engine::AudioClip> OnReleasedInteractableClip;
    int ActualClusterMembers = 0;
    std::vector<engine::Weak<Door>> ownerDoors;

    void OnDraggingOver(Interactable&) override {}
    void OnDragExit(Interactable&) override {}
    // Takes back only its own members, and only while its doors are open.
    bool OnDragEndedOverThis(Interactable& interactable) override;

    void CollectInteractableCluster(InteractableCluster& member, bool isStart);
    void ReleaseInteractableCluster(engine::PointerEventData& pointerEvent);
    bool CheckIfDoorOpen() const;

  protected:
    void onStart() override;

  private:
    InteractableCluster* nextToRelease() const;

    std::vector<IClusterEvents*> m_clusterEvents;
};
