/*
 * Queues one number for each location message posted during the object's lifetime, in posting
 * order, until a drain takes them.
 */
#include "app/location_message_log.h"

#include <utility>

#include "game/core/location_messages.h"
#include "game/core/message_kit.h"

using NimbalooKit::MessageKit;

LocationMessageLog::LocationMessageLog() {
    MessageKit<>::AddObserver(kMessageLocationChanged, this, &LocationMessageLog::OnLocationChanged);
    MessageKit<>::AddObserver(kMessageLocationFinishedTransition, this,
                              &LocationMessageLog::OnFinishedTransition);
}

// The observers were registered with this object's address, so they are removed before it dies.
LocationMessageLog::~LocationMessageLog() {
    MessageKit<>::RemoveObserver(kMessageLocationChanged, this, &LocationMessageLog::OnLocationChanged);
    MessageKit<>::RemoveObserver(kMessageLocationFinishedTransition, this,
                                 &LocationMessageLog::OnFinishedTransition);
}

// Leaves the queue empty, so a message is reported once; with nothing posted the answer is an
// empty array.
nlohmann::json LocationMessageLog::drain() {
    return nlohmann::json(std::exchange(m_posted, {}));
}
