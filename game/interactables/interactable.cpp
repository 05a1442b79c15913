#include "game/interactables/interactable.h"

#include "engine/scene/scene.h"
#include "game/characters/character.h"
#include "game/characters/interactable_drinkable.h"
#include "game/characters/interactable_wearable.h"
#include "game/characters/interactable_with_character.h"
#include "game/interactables/between_interactables_trigger.h"
#include "game/interactables/interactable_cluster.h"
#include "game/interactables/interactable_collectable.h"
#include "game/interactables/interactable_disposable.h"
#include "game/interactables/interactable_drag_and_drop.h"
#include "game/interactables/interactable_serving.h"
#include "game/interactables/interactable_storable.h"

using namespace engine;

namespace {
template <class T>
T* onChild(SceneObject& root, const char* name) {
    SceneObject* child = root.findChild(name);
    return child ? child->getComponent<T>() : nullptr;
}
}  // namespace

void Interactable::onCreate() {
    SceneObject& root = object();
    m_rigidbody = root.getComponent<RigidBody>();
    m_surfaceCollider = onChild<Collider>(root, "SurfaceCollider");
    m_betweenInteractablesCollider = onChild<Collider>(root, "BetweenInteractablesCollider");
    m_betweenInteractablesTrigger = onChild<BetweenInteractablesTrigger>(root, "BetweenInteractablesTrigger");
    m_view = root.findChild("View");
    m_touchDetector = onChild<BoxCollider2D>(root, "TouchDetector");
    m_cluster = root.getComponent<InteractableCluster>();
    m_storable = root.getComponent<InteractableStorable>();
    m_disposable = root.getComponent<InteractableDisposable>();
    m_drinkable = root.getComponent<InteractableDrinkable>();
    m_serving = root.getComponent<InteractableServing>();
    m_collectable = root.getComponent<InteractableCollectable>();
    m_wearable = root.getComponent<InteractableWearable>();
    m_interactableWithCharacter = root.getComponent<InteractableWithCharacter>();
    m_character = root.getComponent<Character>();
    if (BoxCollider2D* touch = m_touchDetector.get())
        m_dragAndDrop = touch->object().getComponent<InteractableDragAndDrop>();
    if (SceneObject* v = m_view.get()) m_oldLayer = v->layer();
    // Read now, not before the first frame: a pile or a shelf may park the object without
    // gravity before then, and parked objects get this value back when they are let go.
    if (RigidBody* body = m_rigidbody.get()) m_useGravityOnStart = body->useGravity;
}

BetweenInteractablesTrigger* Interactable::betweenInteractablesTrigger() const {
    return static_cast<BetweenInteractablesTrigger*>(m_betweenInteractablesTrigger.get());
}

void Interactable::SetViewLayerOnTop(SceneObject& obj) {
    obj.setLayer(kOnTopLayer);
    for (int i = 0; i < obj.childCount(); ++i) {
        SceneObject& child = obj.child(i);
        // An object held by this one keeps its own root layer; only its picture goes on top.
        if (Interactable* held = child.getComponent<Interactable>()) {
            if (SceneObject* heldView = held->view()) SetViewLayerOnTop(*heldView);
            continue;
        }
        child.setLayer(kOnTopLayer);
        SetViewLayerOnTop(child);
    }
}

void Interactable::SetViewLayerOriginal(SceneObject& obj) {
    obj.setLayer(m_oldLayer);
    for (int i = 0; i < obj.childCount(); ++i) {
        SceneObject& child = obj.child(i);
        if (Interactable* held = child.getComponent<Interactable>()) {
            if (SceneObject* heldView = held->view()) held->SetViewLayerOriginal(*heldView);
            continue;
        }
        child.setLayer(m_oldLayer);
        SetViewLayerOriginal(child);
    }
}

InteractableDragAndDrop* Interactable::dragAndDrop() const {
    return m_dragAndDrop.get();
}
InteractableCluster* Interactable::cluster() const {
    return m_cluster.get();
}
InteractableStorable* Interactable::storable() const {
    return m_storable.get();
}
InteractableDisposable* Interactable::disposable() const {
    return m_disposable.get();
}
InteractableDrinkable* Interactable::drinkable() const {
    return m_drinkable.get();
}
InteractableServing* Interactable::serving() const {
    return m_serving.get();
}
InteractableCollectable* Interactable::collectable() const {
    return m_collectable.get();
}
InteractableWearable* Interactable::wearable() const {
    return m_wearable.get();
}
InteractableWithCharacter* Interactable::interactableWithCharacter() const {
    return m_interactableWithCharacter.get();
}
Character* Interactable::character() const {
    return m_character.get();
}

namespace {
const bool kInteractableTypes =
    registerEnum<InteractableType>({{"Generic", InteractableType::Generic},
                                    {"Character", InteractableType::Character},
                                    {"CashRegisterMoney", InteractableType::CashRegisterMoney},
                                    {"WeightInScale", InteractableType::WeightInScale},
                                    {"Clothes", InteractableType::Clothes},
                                    {"Magazines", InteractableType::Magazines},
                                    {"Fruit", InteractableType::Fruit},
                                    {"ToyStoreBall", InteractableType::ToyStoreBall},
                                    {"ToyStoreRacketWand", InteractableType::ToyStoreRacketWand},
                                    {"BabyPacifier", InteractableType::BabyPacifier}});
const auto kInteractableFields = registerComponent<Interactable>()
                                     .field("InteractableType", &Interactable::interactableType)
                                     .field("isBusy", &Interactable::isBusy);
}  // namespace
