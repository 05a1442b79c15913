/*
 * Keeps a limited group of members in evenly spaced slots, taking them in at scene start or on a
 * drop and handing them out again to a finger. ActualClusterMembers is both the count and the
 * index of the next slot, so collecting raises it and releasing lowers it. Both paths then report
 * to the listeners gathered in onStart. Doors guard only the drop.
 */
#include "game/interactables/receiver_cluster.h"

#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "game/core/game_manager.h"
#include "game/core/missing_part.h"
#include "game/core/scene_sound.h"
#include "game/interactables/cluster_events.h"
#include "game/interactables/interactable.h"
#include "game/interactables/interactable_cluster.h"
#include "game/town/door.h"

using namespace engine;

void ReceiverCluster::onStart() {
    // Gathered before the loop below, so that the listeners also hear of the members collected at
    // start.
    object().getComponents(m_clusterEvents);
    SceneObject* group = ClusterGroup.get();
    if (!group) return reportMissingPart(*this, "ClusterGroup");
    // Each collected child may move to the front; the children after it keep their places.
    for (int i = 0; i < group->childCount(); ++i)
        if (auto* member = group->child(i).getComponent<InteractableCluster>())
            CollectInteractableCluster(*member, true);
}

bool ReceiverCluster::CheckIfDoorOpen() const {
    // A single closed door refuses the drop; destroyed doors are skipped, and an empty list counts
    // as open.
    for (const Weak<Door>& door : ownerDoors)
        if (const Door* d = door.get(); d && !d->GetIfDoorOpen()) return false;
    return true;
}

bool ReceiverCluster::OnDragEndedOverThis(Interactable& interactable) {
    InteractableCluster* member = interactable.cluster();
    // A dropped member must already belong to this cluster: one with another parent, or with none,
    // is refused. Members without a parent are adopted only when collected at start.
    if (!CheckIfDoorOpen() || !member || member->ParentCluster.get() != this) return false;
    CollectInteractableCluster(*member, false);
    // A full cluster leaves the member where it fell: that is no catch, so later receivers get their turn.
    return member->IsInCluster();
}

void ReceiverCluster::CollectInteractableCluster(InteractableCluster& member, bool isStart) {
    // A member that is already in is turned away here, which keeps it from being counted twice and
    // taking a second slot.
    if (MaxClusterMembers == 0 || ActualClusterMembers >= MaxClusterMembers || member.IsInCluster()) return;
    if (!ClusterGroup) {
        log::error(object().path(), ": ReceiverCluster has no ClusterGroup to hold its members");
        return;
    }
    if (!isStart) GameManager::PlaySound(OnCollectedInteractableClip);
    // The slot is the count before the increase. With two members held and an X separation of 0.5,
    // the newcomer gets slot 2 and sits 1.0 along X from the first position; slot 0 has no offset.
    int slot = ActualClusterMembers++;
    if (!member.ParentCluster) member.ParentCluster = this;
    Vec3 position = FirstMemberLocalPosition +
                    Vec3{slot * SeparationBetweenMembersInX, slot * SeparationBetweenMembersInY, 0};
    member.CollectInCluster(position, MembersLocalRotation, isStart);
    if (HideMembers) member.object().setActive(false);
    if (Interactable* collected = member.interactable())
        for (IClusterEvents* listener : m_clusterEvents) listener->OnInteractableCollected(*collected);
}

void ReceiverCluster::ReleaseInteractableCluster(PointerEventData& pointerEvent) {
    if (ActualClusterMembers <= 0) return;
    GameManager::PlaySound(&SceneSound::OnDrag, OnReleasedInteractableClip);
    InteractableCluster* member = nextToRelease();
    // With no member ready, for example while all are still moving in, the method ends here and
    // the count stays as it was.
    if (!member) return;
    // Hidden members come out visible, and so does one that went back switched off (a tapped bag).
    member->object().setActive(true);
    // The member is placed before the gesture reaches it, so the drag starts from the spawn point;
    // without one it starts from where the member sits.
    if (SceneObject* spawn = SpawnPoint.get()) member->transform().setPosition(spawn->transform().position());
    member->ReleaseFromCluster(pointerEvent);
    // Lowered before the listeners are called, so they see the count without the released member,
    // just as they see the raised count on collecting.
    --ActualClusterMembers;
    if (Interactable* released = member->interactable())
        for (IClusterEvents* listener : m_clusterEvents) listener->OnInteractableReleased(*released);
}

// The member nearest the front of the group that is not still moving into its slot.
InteractableCluster* ReceiverCluster::nextToRelease() const {
    SceneObject* group = ClusterGroup.get();
    if (!group) return nullptr;
    for (int i = 0; i < group->childCount(); ++i) {
        auto* member = group->child(i).getComponent<InteractableCluster>();
        Interactable* interactable = member ? member->interactable() : nullptr;
        // Children that are not members, or that are in the group without being collected, are
        // passed over and the search goes on.
        if (interactable && member->IsInCluster() && !interactable->isBusy) return member;
    }
    return nullptr;
}

namespace {
// The current count is not a registered field; it is built up as onStart collects the group's
// children.
const auto kReceiverClusterFields =
    registerComponent<ReceiverCluster>()
        .field("ClusterGroup", &ReceiverCluster::ClusterGroup)
        .field("SpawnPoint", &ReceiverCluster::SpawnPoint)
        .field("MaxClusterMembers", &ReceiverCluster::MaxClusterMembers)
        .field("FirstMemberLocalPosition", &ReceiverCluster::FirstMemberLocalPosition)
        .field("MembersLocalRotation", &ReceiverCluster::MembersLocalRotation)
        .field("SeparationBetweenMembersInX", &ReceiverCluster::SeparationBetweenMembersInX)
        .field("SeparationBetweenMembersInY", &ReceiverCluster::SeparationBetweenMembersInY)
        .field("HideMembers", &ReceiverCluster::HideMembers)
        .field("IsCovered", &ReceiverCluster::IsCovered)
        .field("OnCollectedInteractableClip", &ReceiverCluster::OnCollectedInteractableClip)
        .field("OnReleasedInteractableClip", &ReceiverCluster::OnReleasedInteractableClip)
        .field("ownerDoors", &ReceiverCluster::ownerDoors);
}  // namespace
