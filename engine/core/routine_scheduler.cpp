#include "engine/core/routine_scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/component.h"
#include "engine/core/time.h"
#include "engine/log/log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        log::error("A routine stopped on an error: ", e.what());
    } catch (...) {
        log::error("A routine stopped on an unknown error");
    }
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : m_entries) e.handle.destroy();
}

RoutineId RoutineScheduler::start(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    RoutineId id{m_nextId++};
    m_entries.push_back({&owner, h, id, 0, 0, false});
    // Runs now up to its first wait; the entry may move if that body starts routines too.
    Entry copy = m_entries.back();
    bool alive = resume(copy);
    for (auto& e : m_entries)
        if (e.id == id) {
            e.dead = e.dead || !alive;
            if (!e.dead) arm(e);
            break;
        }
    return id;
}

void RoutineScheduler::stop(RoutineId id) {
    for (auto& e : m_entries)
        if (e.id == id) e.dead = true;
}

void RoutineScheduler::stopAll(const Component& owner) {
    for (auto& e : m_entries)
        if (e.owner == &owner) e.dead = true;
}

bool RoutineScheduler::isRunning(RoutineId id) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const Entry& e) { return e.id == id && !e.dead; });
}

int RoutineScheduler::runningCount() const {
    return static_cast<int>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.dead; }));
}

void RoutineScheduler::arm(Entry& e) {
    const RoutineWait& w = e.handle.promise().wait;
    e.suspendedFrame = m_time.frameCount;
    switch (w.kind) {
        case RoutineWait::Kind::Seconds:
            e.deadline = m_time.time + w.seconds;
            break;
        case RoutineWait::Kind::RealtimeSeconds:
            e.deadline = m_time.unscaledTime + w.seconds;
            break;
        default:
            e.deadline = 0;
            break;
    }
}

bool RoutineScheduler::isDue(const Entry& e) const {
    if (m_time.frameCount <= e.suspendedFrame) return false;
    const RoutineWait& w = e.handle.promise().wait;
    constexpr double kEpsilon = 1e-6;  // 60 steps of 1/60 s must add up to one second
    switch (w.kind) {
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::Seconds:
            return m_time.time + kEpsilon >= e.deadline;
        case RoutineWait::Kind::RealtimeSeconds:
            return m_time.unscaledTime + kEpsilon >= e.deadline;
        case RoutineWait::Kind::Until:
            return !w.condition || w.condition();
    }
    return true;
}

bool RoutineScheduler::resume(Entry& e) {
    e.handle.resume();
    return !e.handle.done();
}

void RoutineScheduler::resumeDue() {
    // Routines started while resuming are already at their first wait; they wait for a later frame.
    size_t count = m_entries.size();
    for (size_t i = 0; i < count; ++i) {
        if (m_entries[i].dead || !isDue(m_entries[i])) continue;
        Entry current = m_entries[i];
        bool alive = resume(current);
        Entry& e = m_entries[i];  // the vector may have grown
        if (!alive)
            e.dead = true;
        else if (!e.dead)
            arm(e);
    }
    collect();
}

void RoutineScheduler::collect() {
    // Compacted in place, keeping the living in start order: stable_partition would take a
    // scratch buffer from the heap on every frame a routine ends.
    auto firstDead = m_entries.begin();
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (!it->dead) std::iter_swap(firstDead++, it);
    for (auto it = firstDead; it != m_entries.end(); ++it) it->handle.destroy();
    m_entries.erase(firstDead, m_entries.end());
}

}  // namespace engine
