#pragma once

#include <vector>

#include "engine/core/routine.h"

namespace engine {

class Component;
struct Time;

// Resumes the routines of one runtime once per frame, each when what it waits for has come.
class RoutineScheduler {
  public:
    explicit RoutineScheduler(const Time& time) : m_time(time) {}
    ~RoutineScheduler();

    RoutineId start(Component& owner, Routine routine);
    void stop(RoutineId id);
    void stopAll(const Component& owner);
    bool isRunning(RoutineId id) const;
    int runningCount() const;
    void resumeDue();
    // Frees routines that ended or were stopped.
    void collect();

  private:
    struct Entry {
        Component* owner;
        Routine::Handle handle;
        RoutineId id;
        double deadline;
        int64_t suspendedFrame;
        bool dead;
    };
    void arm(Entry& e);
    bool isDue(const Entry& e) const;
    // Resumes once; false when the routine has finished.
    bool resume(Entry& e);

    const Time& m_time;
    std::vector<Entry> m_entries;
    uint32_t m_nextId = 1;
};

}  // namespace engine
