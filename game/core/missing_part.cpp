#include "game/core/missing_part.h"

#include <cstdint>
#include <set>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"

void reportMissingPart(const engine::Component& component, const char* part) {
    // Keyed by creation order, never reused, so a component built where a destroyed one lived
    // still gets its own line. Frames that keep returning early only look the pair up.
    static std::set<std::pair<uint64_t, const char*>> reported;
    if (!reported.emplace(component.creationOrder(), part).second) return;
    engine::log::error(component.object().path(), ": ", component.typeName(), ": ", part,
                       " is missing; it does nothing without it");
}
