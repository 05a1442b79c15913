#pragma once

#include <vector>

#include "engine/core/core.h"
#include "game/characters/outfit_type.h"

class Outfit;

// The hidden outfit templates a look borrows its garment pieces from, one child per outfit.
class ClothesPool : public engine::Component {
    SUNNY_COMPONENT(ClothesPool)
  public:
    std::vector<engine::Weak<Outfit>> outfits;

    // The first outfit of that type in child order, or none.
    Outfit* GetOutfit(OutfitType type) const;

  protected:
    void onCreate() override;
    void onStart() override;
};
