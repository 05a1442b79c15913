#pragma once

#include "engine/core/core.h"
#include "engine/tween/tween.h"
#include "game/interactables/while_drag_and_drop_events.h"

class Interactable;

// Poses an object's picture differently while it is carried, and back when it is let go.
class ChangeTransformOnDrag : public engine::Component, public IWhileDragAndDropEvents {
    SUNNY_COMPONENT(ChangeTransformOnDrag)
  public:
    engine::Vec3 PositionOnStartDrag, RotationOnStartDrag, ScaleOnStartDrag{1, 1, 1};
    engine::Vec3 PositionOnEndDrag, RotationOnEndDrag, ScaleOnEndDrag{1, 1, 1};

    void OnDrag() override;
    void OnDrop(bool isCaptured) override;
    void RemoveAnimations();

  protected:
    void onStart() override;

  private:
    void poseTo(engine::Vec3 position, engine::Vec3 rotation, engine::Vec3 scale);
    engine::Weak<engine::SceneObject> m_view;
    engine::TweenHandle m_scaleTween, m_rotateTween, m_moveTween;
};
