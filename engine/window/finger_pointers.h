#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Gives each finger on the screen a small pointer id (0, 1, ...) for as long as it is down: the
// platform's finger ids are 64-bit and arbitrary, and cut down to an int one could read as the
// mouse's -1. A finger that lifts frees its id for the next one.
class FingerPointers {
  public:
    // The finger's pointer id; a finger not seen before takes the lowest free one.
    int pointerOf(int64_t fingerId);
    // The finger's id, freed; call after its up event was read with pointerOf.
    void release(int64_t fingerId);

  private:
    struct Slot {
        int64_t fingerId = 0;
        bool down = false;
    };
    std::vector<Slot> m_slots;
};

}  // namespace engine
