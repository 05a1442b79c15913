#include "game/dock/clothes_pool.h"

#include "engine/scene/scene.h"
#include "game/characters/outfit.h"

using namespace engine;

void ClothesPool::onCreate() {
    outfits.clear();
    for (int i = 0; i < object().childCount(); ++i)
        outfits.emplace_back(object().child(i).getComponent<Outfit>());
}

// The templates are never seen: only the pieces a look borrows show, on its rig.
void ClothesPool::onStart() {
    for (int i = 0; i < object().childCount(); ++i) object().child(i).setActive(false);
}

Outfit* ClothesPool::GetOutfit(OutfitType type) const {
    for (const Weak<Outfit>& outfit : outfits)
        if (Outfit* o = outfit.get(); o && o->outfitType == type) return o;
    return nullptr;
}

namespace {
const auto kClothesPoolFields = registerComponent<ClothesPool>();
}  // namespace
