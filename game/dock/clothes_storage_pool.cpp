/*
 * Finds a rack for a garment by offering it to one rack after another, using the same call a rack
 * gets when something is dropped on it.
 */
#include "game/dock/clothes_storage_pool.h"

#include "engine/scene/scene.h"
#include "game/characters/interactable_clothes.h"
#include "game/fixtures/clothes_rack.h"
#include "game/interactables/interactable.h"

using namespace engine;

namespace {
// A rack that answers true has already taken the garment, so the search must stop there. Racks
// that no longer exist are skipped.
bool hangOnFirst(const std::vector<Weak<ClothesRack>>& racks, Interactable& garment) {
    for (const Weak<ClothesRack>& rack : racks)
        if (ClothesRack* r = rack.get(); r && r->OnDragEndedOverThis(garment)) return true;
    return false;
}
}  // namespace

bool ClothesStoragePool::StoreInAvailableRack(InteractableClothes& clothes) {
    Interactable* garment = clothes.interactable();
    if (!garment) return false;
    const auto& first = clothes.storeOnKids ? kidClothesRacks : adultClothesRacks;
    const auto& then = clothes.storeOnKids ? adultClothesRacks : kidClothesRacks;
    // The second list is tried only when no rack in the first took the garment.
    return hangOnFirst(first, *garment) || hangOnFirst(then, *garment);
}

namespace {
const auto kClothesStoragePoolFields = registerComponent<ClothesStoragePool>()
                                           .field("adultClothesRacks", &ClothesStoragePool::adultClothesRacks)
                                           .field("kidClothesRacks", &ClothesStoragePool::kidClothesRacks);
}  // namespace
