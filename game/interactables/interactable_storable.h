#pragma once

#include "engine/core/core.h"
#include "engine/math/math.h"
#include "game/interactables/storable_size.h"

class Door;
class Interactable;
class ReceiverStorable;

// The part of an item that can sit in a shelf slot: its size class, the pose it takes there,
// and the receiver (and the door over it) that holds it now.
class InteractableStorable : public engine::Component {
    SUNNY_COMPONENT(InteractableStorable)
  public:
    engine::Vec3 PositionOnStored;
    engine::Vec3 RotationOnStored;
    engine::Vec3 ScaleOnStored{1, 1, 1};
    StorableSize Size = StorableSize::MEDIUM;
    int OrderInReceiver = -1;
    engine::Weak<ReceiverStorable> receiverOwner;
    // The receiver that held it when the scene began: where a lost item goes back to.
    engine::Weak<ReceiverStorable> homeReceiver;

    bool IsStored() const { return m_isStored; }
    Interactable* interactable() const;
    Door* doorOwner() const;

    // False only while stored behind a closed door.
    bool CanBeDragged() const;
    void StoreInPosition(engine::Vec3 storePosition, bool isStoredOnStart);
    void StoreInPositionAndRotation(engine::Vec3 storePosition, engine::Vec3 storeRotation,
                                    bool isStoredOnStart);
    // Leaves the receiver, lifted towards the viewer; called when a drag of a stored item begins.
    void ReleaseFromStoring();
    void SetOwners(ReceiverStorable* receiver, Door* door);

  protected:
    void onCreate() override;

  private:
    void snapInto(engine::Vec3 storePosition, engine::Vec3 viewRotation, bool isStoredOnStart);

    engine::Weak<Interactable> m_interactable;
    engine::Weak<Door> m_doorOwner;
    bool m_isStored = false;
};
