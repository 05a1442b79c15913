/*
 * Tweens the view of an Interactable to one pose when a drag is reported and to another when it is
 * dropped uncaptured. Both go through poseTo, after RemoveAnimations has stopped the tweens of the
 * previous pose.
 */
#include "game/interactables/change_transform_on_drag.h"

#include "engine/scene/scene.h"
#include "game/interactables/interactable.h"

using namespace engine;

void ChangeTransformOnDrag::onStart() {
    // Without an Interactable m_view stays empty and poseTo does nothing.
    if (auto* interactable = getComponent<Interactable>()) m_view = interactable->view();
}

void ChangeTransformOnDrag::RemoveAnimations() {
    m_scaleTween.kill(false);
    m_rotateTween.kill(false);
    m_moveTween.kill(false);
}

void ChangeTransformOnDrag::poseTo(Vec3 position, Vec3 rotation, Vec3 scale) {
    SceneObject* view = m_view.get();
    if (!view) return;
    Transform& t = view->transform();
    // The handles are kept so that a drop within these 0.2 s can stop the carrying pose before the
    // next one starts.
    m_moveTween = tween::localMove(t, position, 0.2f).ease(Ease::OutQuad);
    m_rotateTween = tween::localRotate(t, rotation, 0.2f).ease(Ease::OutQuad);
    m_scaleTween = tween::scale(t, scale, 0.2f).ease(Ease::OutQuad);
}

void ChangeTransformOnDrag::OnDrag() {
    RemoveAnimations();
    poseTo(PositionOnStartDrag, RotationOnStartDrag, ScaleOnStartDrag);
}

void ChangeTransformOnDrag::OnDrop(bool isCaptured) {
    RemoveAnimations();
    // A captured object gets no end pose, which leaves its view to the receiver that took it.
    if (!isCaptured) poseTo(PositionOnEndDrag, RotationOnEndDrag, ScaleOnEndDrag);
}

namespace {
const auto kChangeTransformOnDragFields =
    registerComponent<ChangeTransformOnDrag>()
        .field("PositionOnStartDrag", &ChangeTransformOnDrag::PositionOnStartDrag)
        .field("RotationOnStartDrag", &ChangeTransformOnDrag::RotationOnStartDrag)
        .field("ScaleOnStartDrag", &ChangeTransformOnDrag::ScaleOnStartDrag)
        .field("PositionOnEndDrag", &ChangeTransformOnDrag::PositionOnEndDrag)
        .field("RotationOnEndDrag", &ChangeTransformOnDrag::RotationOnEndDrag)
        .field("ScaleOnEndDrag", &ChangeTransformOnDrag::ScaleOnEndDrag);
}  // namespace
