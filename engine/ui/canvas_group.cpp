/*
 * Answers whether an object may be used by walking from it up to the root, where one enabled group
 * with interactable off is enough to refuse.
 */
#include "engine/ui/canvas_group.h"

#include "engine/scene/type_registry.h"

namespace engine {

bool CanvasGroup::allowsInteraction(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent()) {
        const CanvasGroup* group = o->getComponent<CanvasGroup>();
        if (group && group->isActiveAndEnabled() && !group->interactable) return false;
    }
    return true;
}

}  // namespace engine

namespace engine {
namespace {
// alpha is registered with its setter, so values set that way are clamped too.
const auto kCanvasGroupFields = registerComponent<CanvasGroup>()
                                    .property("alpha", &CanvasGroup::alpha, &CanvasGroup::setAlpha)
                                    .field("interactable", &CanvasGroup::interactable)
                                    .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}  // namespace
}  // namespace engine
