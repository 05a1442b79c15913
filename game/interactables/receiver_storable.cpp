/*
 * Keeps the record of which slots in a storage receiver are taken and moves accepted items onto
 * the matching anchors. onStart makes one free flag per anchor, then sends the starting items
 * through the same OnDragEndedOverThis that handles drops, so both obey the same checks. Storing
 * and OnReleasedStorable mirror each other: slot flag, item count, stored size class and the
 * item's OrderInReceiver have to change together. A listener on the same object hears of each
 * change once the records are up to date.
 */
#include "game/interactables/receiver_storable.h"

#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "game/interactables/interactable.h"
#include "game/interactables/interactable_cluster.h"
#include "game/interactables/interactable_storable.h"
#include "game/interactables/receiver_storable_events.h"
#include "game/town/door.h"

using namespace engine;

namespace {
// Indexed by SlotArray for the log message, so the order must match that enum.
const char* const kSlotArrayNames[] = {"destinationsBooks", "destinationsSmall", "destinationsMedium",
                                       "destinationsBig"};
}  // namespace

void ReceiverStorable::onCreate() {
    // The listener interface is not itself a component type, so it is held as a weak Component and
    // cast back in eventsReceiver(). A receiver without a listener simply keeps an empty
    // reference.
    if (auto* listener = getComponent<IReceiverStorableEvents>())
        m_eventsReceiver = dynamic_cast<Component*>(listener);
}

void ReceiverStorable::onStart() {
    // Must come before the loop below: with no flags yet, GetFreePosition would return -1 and
    // every starting item would be refused.
    for (int array = 0; array < kSlotArrays; ++array)
        m_availableSpaces[array].assign(anchorsOf(array).size(), true);
    for (const Weak<InteractableStorable>& item : interactablesStoredOnStart) {
        InteractableStorable* storable = item.get();
        Interactable* interactable = storable ? storable->interactable() : nullptr;
        // Only an item that was really taken in gets this receiver as its home, which ReturnHome
        // later uses to put it back.
        if (interactable && OnDragEndedOverThis(*interactable)) storable->homeReceiver = this;
    }
}

int ReceiverStorable::slotArrayOf(StorableSize size) {
    switch (size) {
        case StorableSize::SMALL:
            return kSmall;
        case StorableSize::MEDIUM:
            return kMedium;
        // BIG and EXTRA_LARGE share the same anchors; joinsWhatIsStored keeps the two from being
        // stored together.
        case StorableSize::BIG:
        case StorableSize::EXTRA_LARGE:
            return kBig;
        case StorableSize::BOOK:
            return kBooks;
        default:
            return -1;
    }
}

const ReceiverStorable::Anchors& ReceiverStorable::anchorsOf(int array) const {
    switch (array) {
        case kBooks:
            return destinationsBooks;
        case kSmall:
            return destinationsSmall;
        case kMedium:
            return destinationsMedium;
        default:
            return destinationsBig;
    }
}

IReceiverStorableEvents* ReceiverStorable::eventsReceiver() const {
    return dynamic_cast<IReceiverStorableEvents*>(m_eventsReceiver.get());
}

int ReceiverStorable::GetFreePosition(StorableSize size) const {
    int array = slotArrayOf(size);
    // The -1 for an unknown size has to be caught here, before it is used as an index.
    if (array < 0 || (size == StorableSize::EXTRA_LARGE && !allowExtraLarge)) return -1;
    const std::vector<bool>& spaces = m_availableSpaces[array];
    for (size_t i = 0; i < spaces.size(); ++i)
        if (spaces[i]) return static_cast<int>(i);
    return -1;
}

// With a SMALL item stored, another SMALL passes and a BOOK is refused. With an EXTRA_LARGE stored
// everything is refused: a BIG because the classes differ, a second EXTRA_LARGE because it needs
// NONE.
bool ReceiverStorable::joinsWhatIsStored(StorableSize size) const {
    // An extra-large item fills the receiver on its own.
    if (size == StorableSize::EXTRA_LARGE)
        return allowExtraLarge && m_storedInteractableSize == StorableSize::NONE;
    return m_storedInteractableSize == StorableSize::NONE || m_storedInteractableSize == size;
}

bool ReceiverStorable::OnDragEndedOverThis(Interactable& interactable) {
    InteractableCluster* member = interactable.cluster();
    if (member && member->IsInCluster()) return false;
    if (useRestrictions && interactable.interactableType != allowedType) return false;
    InteractableStorable* storable = interactable.storable();
    // An item that still has an owner must be released first, or it would hold two slots at once.
    if (!storable || storable->receiverOwner) return false;
    StorableSize size = storable->Size;
    int slot = GetFreePosition(size);
    if (slot < 0 || !joinsWhatIsStored(size)) return false;
    int array = slotArrayOf(size);
    const Anchors& anchors = anchorsOf(array);
    if (m_numInteractablesStored >= static_cast<int>(anchors.size())) return false;
    SceneObject* anchor = slot < static_cast<int>(anchors.size()) ? anchors[slot].get() : nullptr;
    // Checked before anything is written, so a slot without an anchor leaves the flags, the count
    // and the item as they were.
    if (!anchor) {
        log::error("抛出：", object().path(), ": slot ", slot, " of ", kSlotArrayNames[array],
                   " has no anchor");
        return false;
    }
    Vec3 position = anchor->transform().position();
    Vec3 rotation = anchor->transform().eulerAngles();
    m_availableSpaces[array][slot] = false;
    // The item carries its own slot number; SetAvailableSpace reads it on release to know which
    // flag to free.
    storable->OrderInReceiver = slot;
    m_storedInteractableSize = size;
    storable->SetOwners(this, ownerDoor.get());
    if (useDestinationRotation)
        storable->StoreInPositionAndRotation(position, rotation, false);
    else
        storable->StoreInPosition(position, false);
    ++m_numInteractablesStored;
    // Told last, so a listener that asks for numInteractablesStored() finds the new item already
    // counted.
    if (IReceiverStorableEvents* listener = eventsReceiver()) listener->OnStoredInteractable(interactable);
    return true;
}

void ReceiverStorable::OnReleasedStorable(Interactable& interactable) {
    InteractableStorable* storable = interactable.storable();
    // Only an item stored here may free a slot here, or the counts would drift.
    if (!storable || storable->receiverOwner.get() != this) return;
    // With SMALL items in slots 0 and 1, releasing the first leaves a count of 1, slot 0 free and
    // the class still SMALL, so the next SMALL goes into slot 0. Releasing the last one sets the
    // class to NONE and opens the receiver to other sizes.
    --m_numInteractablesStored;
    // Has to run before OrderInReceiver becomes -1; the other way round the slot would stay marked
    // as taken.
    SetAvailableSpace(*storable, true);
    storable->OrderInReceiver = -1;
    if (m_numInteractablesStored <= 0) m_storedInteractableSize = StorableSize::NONE;
    if (IReceiverStorableEvents* listener = eventsReceiver()) listener->OnReleasedInteractable(interactable);
}

void ReceiverStorable::SetAvailableSpace(const InteractableStorable& storable, bool isAvailable) {
    int array = slotArrayOf(storable.Size);
    if (array < 0) return;
    std::vector<bool>& spaces = m_availableSpaces[array];
    int slot = storable.OrderInReceiver;
    // A slot number of -1 or past the end is ignored.
    if (slot >= 0 && slot < static_cast<int>(spaces.size())) spaces[slot] = isAvailable;
}

namespace {
const auto kReceiverStorableFields =
    registerComponent<ReceiverStorable>()
        .field("destinationsBooks", &ReceiverStorable::destinationsBooks)
        .field("destinationsSmall", &ReceiverStorable::destinationsSmall)
        .field("destinationsMedium", &ReceiverStorable::destinationsMedium)
        .field("destinationsBig", &ReceiverStorable::destinationsBig)
        .field("releasePositionInZ", &ReceiverStorable::releasePositionInZ)
        .field("isCovered", &ReceiverStorable::isCovered)
        .field("allowExtraLarge", &ReceiverStorable::allowExtraLarge)
        .field("useDestinationRotation", &ReceiverStorable::useDestinationRotation)
        .field("interactablesStoredOnStart", &ReceiverStorable::interactablesStoredOnStart)
        .field("ownerDoor", &ReceiverStorable::ownerDoor)
        .field("useRestrictions", &ReceiverStorable::useRestrictions)
        .field("allowedType", &ReceiverStorable::allowedType);
}  // namespace
