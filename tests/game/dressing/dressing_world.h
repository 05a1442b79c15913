#pragma once

// The shop the dressing tests play in: the character tests' street with a clothes pool of a few
// outfits, racks of garments, the storage pool that knows the racks, and characters whose rigs
// carry default clothes.

#include <string>
#include <vector>

#include "../characters/character_world.h"
#include "game/characters/interactable_clothes.h"
#include "game/characters/look_dressing.h"
#include "game/characters/outfit.h"
#include "game/dock/clothes_pool.h"
#include "game/dock/clothes_storage_pool.h"
#include "game/fixtures/clothes_rack.h"

namespace dressingtest {

using Slot = LookDressing::Slot;

// The outfits of the test pool and the pieces each has.
struct OutfitPieces {
    OutfitType type;
    bool sleeves, bodyUp, pelvis, legsUp, legsDown;
};
// Shirt (sleeves, body), trousers (pelvis, all legs), shorts (upper legs), dress (sleeves, body,
// pelvis), kid trousers without a pelvis piece (all legs), kid shirt, kid dress, baby body.
extern const OutfitPieces kShirt, kTrousers, kShorts, kDress, kKidLegsOnly, kKidShirt, kKidDress, kBabyBody;

class DressingWorld : public charactertest::CharacterWorld {
  protected:
    DressingWorld();

    engine::SceneObject& group() { return *room->interactablesGroup(); }
    // A character of `kind` and `job` with the six default-clothes pieces on its rig.
    Character& dressable(const std::string& name, CharacterType kind, CharacterJob job, engine::Vec3 at);
    InteractableClothes& garment(const std::string& name, const OutfitPieces& outfit, CharacterType fits,
                                 CharacterBodyPart part, engine::Vec3 at, bool storeOnKids = false);
    // A rack of `capacity` on the receiver layer, its garments one unit apart along x.
    ClothesRack& rack(const std::string& name, engine::Vec3 at, int capacity, bool forKids = false);
    // The head's answer to a drop, as the drag asks it.
    bool dropOnHead(InteractableClothes& clothes, Character& character);

    engine::SceneObject* slot(Character& c, Slot which) { return c.characterLook()->dressing().slot(which); }
    // The outfit piece shown in the slot, by its name ("AdultShirt1.bodyUp"), or "" when empty.
    std::string piece(Character& c, Slot which);
    bool showsDefaultTop(Character& c) { return c.characterLook()->dressing().showsDefaultTop(); }
    bool showsDefaultBottom(Character& c) { return c.characterLook()->dressing().showsDefaultBottom(); }
    bool hanging(InteractableClothes& clothes, ClothesRack& on);

    ClothesPool* pool = nullptr;
    ClothesStoragePool* storage = nullptr;
};

}  // namespace dressingtest
