/*
 * Registers the outfit type and its eight piece references by name. There is no behaviour here:
 * LookDressing reads the pieces through its own slot table, so a new piece needs a rule there as
 * well as a field here.
 */
#include "game/characters/outfit.h"

#include "engine/scene/scene.h"

namespace {
const auto kOutfitFields = engine::registerComponent<Outfit>()
                               .field("outfitType", &Outfit::outfitType)
                               .field("sleeveLeft", &Outfit::sleeveLeft)
                               .field("sleeveRight", &Outfit::sleeveRight)
                               .field("bodyUp", &Outfit::bodyUp)
                               .field("pelvis", &Outfit::pelvis)
                               .field("legUpLeft", &Outfit::legUpLeft)
                               .field("legUpRight", &Outfit::legUpRight)
                               .field("legDownLeft", &Outfit::legDownLeft)
                               .field("legDownRight", &Outfit::legDownRight);
}  // namespace
