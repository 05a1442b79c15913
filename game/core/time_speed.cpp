/*
 * Registers the time-scale component with the engine.
 */
#include "game/core/time_speed.h"

#include "engine/scene/scene.h"

namespace {
// Initialising this static constant performs the registration.
const auto kTimeSpeedFields = engine::registerComponent<TimeSpeed>().field("Speed", &TimeSpeed::Speed);
}  // namespace
