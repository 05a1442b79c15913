#include "game/dock/button_hats_pool.h"

#include "engine/scene/scene.h"
#include "game/characters/interactable_wearable.h"
#include "game/dock/button_hat.h"

using namespace engine;

void ButtonHatsPool::onCreate() {
    std::vector<ButtonHat*> found;
    object().getComponentsInChildren(found);
    hats.assign(found.begin(), found.end());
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
