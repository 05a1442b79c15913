#pragma once

#include "engine/core/core.h"
#include "game/characters/outfit_type.h"

// One outfit of a clothes pool: the sprite pieces a look borrows and puts on its rig while a
// garment of this type is worn. Any piece may be missing (a shirt has no legs).
class Outfit : public engine::Component {
    SUNNY_COMPONENT(Outfit)
  public:
    OutfitType outfitType = OutfitType::AdultDress1;
    engine::Weak<engine::SceneObject> sleeveLeft, sleeveRight, bodyUp, pelvis, legUpLeft, legUpRight,
        legDownLeft, legDownRight;
};
