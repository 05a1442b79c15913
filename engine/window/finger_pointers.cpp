/*
 * Keeps one slot per finger and uses its index as the pointer id, so slots are reused but not
 * erased, which would shift the other fingers' ids.
 */
#include "engine/window/finger_pointers.h"

#include <cstddef>

namespace engine {

int FingerPointers::pointerOf(int64_t fingerId) {
    int free = -1;
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i].down && m_slots[i].fingerId == fingerId) return static_cast<int>(i);
        // The scan goes on past a free slot, as the finger may already hold a later one.
        if (!m_slots[i].down && free < 0) free = static_cast<int>(i);
    }
    if (free < 0) {
        free = static_cast<int>(m_slots.size());
        m_slots.emplace_back();
    }
    m_slots[free] = {fingerId, true};
    return free;
}

void FingerPointers::release(int64_t fingerId) {
    for (Slot& slot : m_slots)
        if (slot.down && slot.fingerId == fingerId) slot.down = false;
}

}  // namespace engine
