#include "engine/ui/rect_mask.h"

#include "engine/scene/scene.h"

namespace engine {
namespace {
const auto kRectMaskFields = registerComponent<RectMask>();
}  // namespace
}  // namespace engine
