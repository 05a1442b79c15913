#pragma once

#include "engine/core/scene_object.h"
#include "engine/math/scalar.h"
#include "engine/ui/ui_component.h"

namespace engine {

// Fades a whole UI subtree and switches its input: alpha multiplies every descendant's
// colour; a group that is not interactable turns its buttons off; one that does not block
// raycasts lets hit tests pass through its subtree. Nested groups combine.
class CanvasGroup : public UiComponent {
    SUNNY_COMPONENT(CanvasGroup)
  public:
    CanvasGroup() : UiComponent(Kind::CanvasGroup) {}

    float alpha() const { return m_alpha; }
    void setAlpha(float alpha) { m_alpha = clamp01(alpha); }
    bool interactable = true;
    bool blocksRaycasts = true;

    // Whether every enabled group on `object` and its ancestors lets it be used.
    static bool allowsInteraction(const SceneObject& object);

  private:
    float m_alpha = 1;
};

}  // namespace engine
