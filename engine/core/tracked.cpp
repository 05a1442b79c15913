/*
 * Registers Tracked objects in a shared slot table, so that a reference by index and generation
 * can be checked against the slot's present state. Construction takes a freed slot or adds one;
 * destruction empties it for reuse.
 */
#include "engine/core/tracked.h"

#include <vector>

namespace engine {
namespace {

using tracked_detail::Slot;

struct HandleTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used: an empty reference points there
    std::vector<uint32_t> freeList;
    uint64_t created = 0;
};

HandleTable& table() {
    static HandleTable t;
    return t;
}

}  // namespace

Tracked::Tracked() {
    HandleTable& t = table();
    if (t.freeList.empty()) {
        m_index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
        // push_back may move the slots, so the published pointer and count are renewed after it.
        tracked_detail::g_slots = t.slots.data();
        tracked_detail::g_slotCount = static_cast<uint32_t>(t.slots.size());
    } else {
        m_index = t.freeList.back();
        t.freeList.pop_back();
    }
    Slot& s = t.slots[m_index];
    s.target = this;
    m_generation = s.generation;
    m_creationOrder = ++t.created;
}

Tracked::~Tracked() {
    HandleTable& t = table();
    Slot& s = t.slots[m_index];
    s.target = nullptr;
    // Tells references to the dead object apart from those to the slot's next occupant.
    ++s.generation;
    t.freeList.push_back(m_index);
}

}  // namespace engine
