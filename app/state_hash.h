#pragma once

#include <cstdint>

#include "engine/core/core.h"

namespace sunny {

// One number for the whole state of the live scenes: every object's path, active flag and local
// transform, and its components' enabled flags and registered fields, in scene order. Floats go
// in bit for bit, so two runs agree only if they computed exactly the same values.
struct StateHash {
    uint64_t hash = 0;
    int objects = 0;
};
StateHash hashState(engine::Runtime& runtime);

}  // namespace sunny
