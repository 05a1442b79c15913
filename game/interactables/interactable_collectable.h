#pragma once

#include "engine/core/core.h"
#include "engine/math/math.h"

class Interactable;

// Marks an item that bags, gift boxes and the wrapping counter swallow whole, and holds what
// happens to the item itself when one of them takes it in or lets it out.
class InteractableCollectable : public engine::Component {
    SUNNY_COMPONENT(InteractableCollectable)
  public:
    Interactable* interactable() const;
    // 0.1 s later the item may touch other interactables again.
    void RestoreColliders();

    // Busy, frozen and untouchable while a bag or gift takes it in.
    void EnterCollector();
    // Out into the current room: free, touchable, in its resting pose and pushed by `force`.
    void LeaveCollector(engine::Vec3 force);

    // The receiver is this item or lies inside it: a bag over its own opening must not take itself.
    bool Contains(const engine::SceneObject& receiver) const;

    // The current room's "Interactables" group; the scene root (null) when there is no room.
    static engine::Transform* CurrentRoomInteractablesGroup();

  protected:
    void onCreate() override;

  private:
    engine::Routine restoreCollidersAfterDelay();

    engine::Weak<Interactable> m_interactable;
    engine::RoutineId m_restoreColliders;
};
