/*
 * Passes a component's requests on to the runtime of its object: life-cycle changes, destruction
 * and routines. The component itself only keeps the flags.
 */
#include "engine/core/component.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return m_object->transform();
}
Runtime& Component::runtime() const {
    return m_object->runtime();
}

void Component::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // Without an object there is no runtime to tell, so the flag is only stored.
    if (m_object) runtime().refreshLife(*this);
}

void Component::destroy() {
    if (m_destroyRequested || !m_object) return;
    // Set before the request, so a second call does nothing.
    m_destroyRequested = true;
    runtime().requestDestroy(*this);
}

RoutineId Component::startRoutine(Routine routine) {
    if (!m_live) {
        log::warning("A routine cannot start on ", m_object ? m_object->path() : std::string("?"), " (",
                     typeName(), "): it is not active");
        // The empty id tests false; the routine is destroyed with the parameter, without having
        // run a line of its body.
        return {};
    }
    return runtime().routines().start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineId id) {
    runtime().routines().stop(id);
}
void Component::stopAllRoutines() {
    runtime().routines().stopAll(*this);
}

}  // namespace engine
