#include "game/dock/button_hats_pool.h"

#include "engine/scene/scene.h"
#include "game/characters/interactable_wearable.h"
#include "game/dock/button_hat.h"

using namespace engine;

namespace {
bool activeUpTo(const SceneObject& object, const SceneObject& top) {
    for (const SceneObject* o = &object; o && o != &top; o = o->parent())
        if (!o->activeSelf()) return false;
    return true;
}
}  // namespace

// The scene being built is not yet active in the hierarchy, so each picture's own switches decide.
void ButtonHatsPool::onCreate() {
    std::vector<ButtonHat*> found;
    object().getComponentsInChildren(found, true);
    hats.clear();
    for (ButtonHat* hat : found)
        if (activeUpTo(hat->object(), object())) hats.emplace_back(hat);
}

// The pictures are seen only on a head that wears one.
void ButtonHatsPool::onStart() {
    for (const Weak<ButtonHat>& hat : hats)
        if (ButtonHat* h = hat.get(); h && h->object().parent() == h->originalParent.get())
            h->object().setActive(false);
}

ButtonHat* ButtonHatsPool::GetHat(const InteractableWearable* wearable) const {
    if (!wearable) return nullptr;
    for (const Weak<ButtonHat>& hat : hats)
        if (ButtonHat* h = hat.get(); h && h->originalHat.get() == wearable) return h;
    return nullptr;
}

namespace {
const auto kButtonHatsPoolFields = registerComponent<ButtonHatsPool>();
}  // namespace
