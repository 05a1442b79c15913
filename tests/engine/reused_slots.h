#pragma once

#include <memory>
#include <vector>

#include "engine/core/tracked.h"

namespace enginetest {

// Frees a run of handle slots first to last, so the next things made get them last first:
// objects made later then sit in lower slots, as after a run of earlier tests.
inline void handOutSlotsNewestFirst(int count = 64) {
    std::vector<std::unique_ptr<engine::Tracked>> spare;
    for (int i = 0; i < count; ++i) spare.push_back(std::make_unique<engine::Tracked>());
    for (auto& t : spare) t.reset();
}

}  // namespace enginetest
