/*
 * Wires up an object that can be picked up and moves its picture between layers. Before main, each
 * ability's static data calls RegisterAbility and keeps the slot number it gets; later onCreate
 * runs the registered finders once per object and stores their results under the same numbers,
 * where the accessors read them back through ability(). The finders run after the child lookups
 * because one may start from a child, as the drag ability does from the touch detector. Parts are
 * held weakly, so an accessor gives null when its part is absent or gone.
 */
#include "game/interactables/interactable.h"

#include <cstdio>
#include <cstdlib>

#include "engine/scene/scene.h"
#include "game/interactables/between_interactables_trigger.h"

using namespace engine;

namespace {
template <class T>
T* onChild(SceneObject& root, const char* name) {
    SceneObject* child = root.findChild(name);
    return child ? child->getComponent<T>() : nullptr;
}

// One table serves all hubs. Only entries below count are filled, and a slot number stays with its
// ability for the whole run.
struct Abilities {
    std::array<Interactable::FindAbility, Interactable::kMaxAbilities> find{};
    int count = 0;
};

// Filled before main, while the abilities' files register.
Abilities& abilities() {
    // Built on the first call, so registration works in whatever order the files' static data is
    // initialised.
    static Abilities registered;
    return registered;
}
}  // namespace

int Interactable::RegisterAbility(FindAbility find) {
    Abilities& registered = abilities();
    // Tested before the write: with kMaxAbilities at 16, slots 0 to 15 are taken by then and one
    // more would land past the end of the array.
    if (registered.count == kMaxAbilities) {
        std::fprintf(stderr, "Interactable: more than %d abilities registered\n", kMaxAbilities);
        std::abort();
    }
    registered.find[registered.count] = find;
    // The count before the increment is the slot just filled: the first caller gets 0, the second
    // 1.
    return registered.count++;
}

void Interactable::onCreate() {
    SceneObject& root = object();
    m_rigidbody = root.getComponent<RigidBody>();
    m_surfaceCollider = onChild<Collider>(root, "SurfaceCollider");
    m_betweenInteractablesCollider = onChild<Collider>(root, "BetweenInteractablesCollider");
    m_betweenInteractablesTrigger = onChild<BetweenInteractablesTrigger>(root, "BetweenInteractablesTrigger");
    m_view = root.findChild("View");
    m_touchDetector = onChild<BoxCollider2D>(root, "TouchDetector");
    const Abilities& registered = abilities();
    for (int slot = 0; slot < registered.count; ++slot) m_abilities[slot] = registered.find[slot](*this);
    if (SceneObject* v = m_view.get()) m_oldLayer = v->layer();
    // Read now, not before the first frame: a pile or a shelf may park the object without
    // gravity before then, and parked objects get this value back when they are let go.
    if (RigidBody* body = m_rigidbody.get()) m_useGravityOnStart = body->useGravity;
}

BetweenInteractablesTrigger* Interactable::betweenInteractablesTrigger() const {
    // The field is a plain Component because the header only forward-declares the trigger; the
    // cast holds as long as onCreate stores nothing else in it.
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
            // Called on the held object, so its own m_oldLayer is used: a toy from layer 3 held by
            // a carrier from layer 5 goes back to 3.
            if (SceneObject* heldView = held->view()) held->SetViewLayerOriginal(*heldView);
            continue;
        }
        child.setLayer(m_oldLayer);
        SetViewLayerOriginal(child);
    }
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
