#include "engine/ui/canvas_group.h"

namespace engine {

bool CanvasGroup::allowsInteraction(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent()) {
        const CanvasGroup* group = o->getComponent<CanvasGroup>();
        if (group && group->isActiveAndEnabled() && !group->interactable) return false;
    }
    return true;
}

}  // namespace engine
