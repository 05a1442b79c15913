#pragma once

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/math/math.h"
#include "engine/tween/tween.h"

class Interactable;
class ReceiverCluster;

// The part of a pile member (a bag, a fruit, a plate): frozen in a slot of its cluster while in
// it, and handed the finger's gesture when the cluster lets it out.
class InteractableCluster : public engine::Component {
    SUNNY_COMPONENT(InteractableCluster)
  public:
    engine::Weak<ReceiverCluster> ParentCluster;
    bool SetAsFirstSiblingWhenCollected = true;
    bool HideAfterCollected = false;
    bool showParticlesAfterCollected = false;

    bool IsInCluster() const { return m_isInCluster; }
    Interactable* interactable() const;

    // Back into the parent cluster, when there is one.
    void AddInteractableToCluster();
    void CollectInCluster(engine::Vec3 position, engine::Vec3 rotation, bool isStart);
    void ReleaseFromCluster(engine::PointerEventData& pointerEvent);
    void EndCollectMovement();

  protected:
    void onCreate() override;

  private:
    engine::Weak<Interactable> m_interactable;
    engine::TweenHandle m_moveTween, m_scaleTween;
    bool m_isInCluster = false;
};
