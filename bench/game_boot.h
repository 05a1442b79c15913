// The real game booted headless for benchmarks: through the logo to the title, then to a view.
#pragma once

#include <string>

#include "engine/core/core.h"

namespace sunny_bench {

// Views 0..7 are the locations outdoors by number, 8..15 the same ones indoors.
inline constexpr int kViewCount = 16;

// Loads the boot scene with fresh prefs and steps until the street stands at its title and its
// start sequence has played out; empty, or what went wrong.
std::string bootToTitle(engine::Runtime& rt);
// Starts playing and travels to the view, waiting for each move to end; empty, or what went wrong.
std::string playAndTravelTo(engine::Runtime& rt, int view);

}  // namespace sunny_bench
