#pragma once

#include <array>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "game/interactables/interactable_type.h"

class BetweenInteractablesTrigger;
class Character;
class InteractableCluster;
class InteractableCollectable;
class InteractableDisposable;
class InteractableDragAndDrop;
class InteractableDrinkable;
class InteractableServing;
class InteractableStorable;
class InteractableWearable;
class InteractableWithCharacter;

// The hub of everything the child can pick up: it finds, once, the children and the parts that
// give the object its abilities, owns the busy flag that keeps two animations from fighting over
// one object, and lifts the object's picture onto the on-top layer while it is carried.
//
// The hub knows the abilities only by name. Each ability's own file registers how to find its
// part (RegisterAbility) and defines its accessor below, so the hub depends on none of them.
class Interactable : public engine::Component {
    SUNNY_COMPONENT(Interactable)
  public:
    static constexpr int kOnTopLayer = 31;

    InteractableType interactableType = InteractableType::Generic;
    bool isBusy = false;

    void SetBusy(bool busy) { isBusy = busy; }
    bool GetBusy() const { return isBusy; }
    void SetViewLayerOnTop(engine::SceneObject& obj);
    void SetViewLayerOriginal(engine::SceneObject& obj);

    int oldLayer() const { return m_oldLayer; }
    engine::RigidBody* rigidbody() const { return m_rigidbody.get(); }
    engine::Collider* surfaceCollider() const { return m_surfaceCollider.get(); }
    engine::Collider* betweenInteractablesCollider() const { return m_betweenInteractablesCollider.get(); }
    BetweenInteractablesTrigger* betweenInteractablesTrigger() const;
    engine::SceneObject* view() const { return m_view.get(); }
    engine::BoxCollider2D* touchDetector() const { return m_touchDetector.get(); }
    bool useGravityOnStart() const { return m_useGravityOnStart; }
    InteractableDragAndDrop* dragAndDrop() const;
    InteractableCluster* cluster() const;
    InteractableStorable* storable() const;
    InteractableDisposable* disposable() const;
    InteractableDrinkable* drinkable() const;
    InteractableServing* serving() const;
    InteractableCollectable* collectable() const;
    InteractableWearable* wearable() const;
    InteractableWithCharacter* interactableWithCharacter() const;
    Character* character() const;

    static constexpr int kMaxAbilities = 16;
    // How an ability's part is found on a hub whose children are already known; null if absent.
    using FindAbility = engine::Component* (*)(Interactable& hub);
    // Called once per ability at start-up, from static data in the ability's file: the slot
    // its accessor reads.
    static int RegisterAbility(FindAbility find);
    template <class Part>
    static int RegisterAbilityOnRoot() {
        return RegisterAbility(
            [](Interactable& hub) -> engine::Component* { return hub.object().getComponent<Part>(); });
    }
    template <class Part>
    Part* ability(int slot) const {
        return static_cast<Part*>(m_abilities[slot].get());
    }

  protected:
    void onCreate() override;

  private:
    int m_oldLayer = 0;
    engine::Weak<engine::RigidBody> m_rigidbody;
    engine::Weak<engine::Collider> m_surfaceCollider;
    engine::Weak<engine::Collider> m_betweenInteractablesCollider;
    engine::Weak<engine::Component> m_betweenInteractablesTrigger;
    engine::Weak<engine::SceneObject> m_view;
    engine::Weak<engine::BoxCollider2D> m_touchDetector;
    std::array<engine::Weak<engine::Component>, kMaxAbilities> m_abilities;
    bool m_useGravityOnStart = false;
};
