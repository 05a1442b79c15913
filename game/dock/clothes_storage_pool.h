#pragma once

#include <vector>

#include "engine/core/core.h"

class ClothesRack;
class InteractableClothes;

// The clothes racks of the shops, where garments taken off a character are hung back.
class ClothesStoragePool : public engine::Component {
    SUNNY_COMPONENT(ClothesStoragePool)
  public:
    std::vector<engine::Weak<ClothesRack>> adultClothesRacks;
    std::vector<engine::Weak<ClothesRack>> kidClothesRacks;

    // Kids' clothes try the kids' racks first, the others the grown-ups' racks first; false
    // when every rack is full.
    bool StoreInAvailableRack(InteractableClothes& clothes);
};
