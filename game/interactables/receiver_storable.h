#pragma once

#include <array>
#include <vector>

#include "engine/core/core.h"
#include "game/interactables/drag_and_drop_events.h"
#include "game/interactables/interactable_type.h"
#include "game/interactables/storable_size.h"

class Door;
class InteractableStorable;
class IReceiverStorableEvents;

// A shelf, fridge, cupboard, counter or basket: a fixed set of slots per size class, holding
// one class at a time; a dropped storable item snaps into the first free slot of its class.
class ReceiverStorable : public engine::Component, public IDragAndDropEvents {
    SUNNY_COMPONENT(ReceiverStorable)
  public:
    std::vector<engine::Weak<engine::SceneObject>> destinationsBooks;
    std::vector<engine::Weak<engine::SceneObject>> destinationsSmall;
    std::vector<engine::Weak<engine::SceneObject>> destinationsMedium;
    std::vector<engine::Weak<engine::SceneObject>> destinationsBig;
    float releasePositionInZ = 0;
    bool isCovered = false;
    bool allowExtraLarge = false;
    bool useDestinationRotation = false;
    std::vector<engine::Weak<InteractableStorable>> interactablesStoredOnStart;
    engine::Weak<Door> ownerDoor;
    bool useRestrictions = false;
    InteractableType allowedType = InteractableType::Generic;

    void OnDraggingOver(Interactable&) override {}
    void OnDragExit(Interactable&) override {}
    bool OnDragEndedOverThis(Interactable& interactable) override;

    // The lowest free slot of the class, or -1.
    int GetFreePosition(StorableSize size) const;
    void OnReleasedStorable(Interactable& interactable);
    void SetAvailableSpace(const InteractableStorable& storable, bool isAvailable);

    StorableSize storedInteractableSize() const { return m_storedInteractableSize; }
    int numInteractablesStored() const { return m_numInteractablesStored; }

  protected:
    void onCreate() override;
    void onStart() override;

  private:
    // The slot arrays, in the order of the public fields above.
    enum SlotArray { kBooks, kSmall, kMedium, kBig, kSlotArrays };
    using Anchors = std::vector<engine::Weak<engine::SceneObject>>;

    // The array a size class uses, or -1 for NONE and unknown values.
    static int slotArrayOf(StorableSize size);
    const Anchors& anchorsOf(int array) const;
    bool joinsWhatIsStored(StorableSize size) const;
    IReceiverStorableEvents* eventsReceiver() const;

    StorableSize m_storedInteractableSize = StorableSize::NONE;
    // Weak: the listener may go before the receiver.
    engine::Weak<engine::Component> m_eventsReceiver;
    std::array<std::vector<bool>, kSlotArrays> m_availableSpaces;
    int m_numInteractablesStored = 0;
};
