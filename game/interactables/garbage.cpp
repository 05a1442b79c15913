/*
 * Passes the disposal of a piece of litter on to its location's dispatcher, and does nothing when
 * no dispatcher is set or it no longer exists.
 */
#include "game/interactables/garbage.h"

#include "engine/scene/scene.h"
#include "game/town/location_garbage_dispatcher.h"

void Garbage::OnDispose() {
    if (LocationGarbageDispatcher* dispatcher = locationGarbageDispatcher.get())
        dispatcher->OnGarbageReleased();
}

namespace {
const auto kGarbageFields = engine::registerComponent<Garbage>().field("locationGarbageDispatcher",
                                                                       &Garbage::locationGarbageDispatcher);
}  // namespace
