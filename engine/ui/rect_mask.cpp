/*
 * Registers RectMask, with no fields, during static initialization.
 */
#include "engine/ui/rect_mask.h"

#include "engine/scene/type_registry.h"

namespace engine {
namespace {
const auto kRectMaskFields = registerComponent<RectMask>();
}  // namespace
}  // namespace engine
