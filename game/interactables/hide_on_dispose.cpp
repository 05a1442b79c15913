/*
 * Registers the component that switches its object off when disposed of.
 */
#include "game/interactables/hide_on_dispose.h"

#include "engine/scene/scene.h"

namespace {
const auto kHideOnDisposeFields = engine::registerComponent<HideOnDispose>();
}  // namespace
