/*
 * Ties outfit types to their names as text, so that a registered field such as Outfit::outfitType
 * can be matched to a value by name. The table is handed over during static initialisation, and
 * the constant is there to make that call run.
 */
#include "game/characters/outfit_type.h"

#include "engine/scene/scene.h"

namespace {
// A type added to the enum needs a row here too, or it has no name to be found by. Each row
// carries its own value, so the order of the rows does not matter: AdultPants9 stands last, far
// from AdultPants1 to AdultPants8, and the kids' shorts come after the baby bodies. Name and value
// must agree within a row. A mismatched pair would still compile, but the garment would then ask
// the clothes pool for another type's outfit and be drawn with the wrong pieces.
const bool kOutfitTypes = engine::registerEnum<OutfitType>({
    {"AdultDress1", OutfitType::AdultDress1},   {"AdultDress2", OutfitType::AdultDress2},
    {"AdultDress3", OutfitType::AdultDress3},   {"AdultDress4", OutfitType::AdultDress4},
    {"AdultDress5", OutfitType::AdultDress5},   {"AdultDress6", OutfitType::AdultDress6},
    {"AdultDress7", OutfitType::AdultDress7},   {"AdultDress8", OutfitType::AdultDress8},
    {"AdultDress9", OutfitType::AdultDress9},   {"AdultPants1", OutfitType::AdultPants1},
    {"AdultPants2", OutfitType::AdultPants2},   {"AdultPants3", OutfitType::AdultPants3},
    {"AdultPants4", OutfitType::AdultPants4},   {"AdultPants5", OutfitType::AdultPants5},
    {"AdultPants6", OutfitType::AdultPants6},   {"AdultPants7", OutfitType::AdultPants7},
    {"AdultPants8", OutfitType::AdultPants8},   {"AdultShirt1", OutfitType::AdultShirt1},
    {"AdultShirt2", OutfitType::AdultShirt2},   {"AdultShirt3", OutfitType::AdultShirt3},
    {"AdultShirt4", OutfitType::AdultShirt4},   {"AdultShirt5", OutfitType::AdultShirt5},
    {"AdultShirt6", OutfitType::AdultShirt6},   {"AdultShirt7", OutfitType::AdultShirt7},
    {"AdultShirt8", OutfitType::AdultShirt8},   {"AdultShirt9", OutfitType::AdultShirt9},
    {"AdultShirt10", OutfitType::AdultShirt10}, {"AdultShirt11", OutfitType::AdultShirt11},
    {"AdultShorts1", OutfitType::AdultShorts1}, {"AdultShorts2", OutfitType::AdultShorts2},
    {"AdultShorts3", OutfitType::AdultShorts3}, {"KidShirt1", OutfitType::KidShirt1},
    {"KidShirt2", OutfitType::KidShirt2},       {"KidShirt3", OutfitType::KidShirt3},
    {"KidShirt4", OutfitType::KidShirt4},       {"KidShirt5", OutfitType::KidShirt5},
    {"KidShirt6", OutfitType::KidShirt6},       {"KidShirt7", OutfitType::KidShirt7},
    {"KidShirt8", OutfitType::KidShirt8},       {"KidShirt9", OutfitType::KidShirt9},
    {"KidShirt10", OutfitType::KidShirt10},     {"KidPants1", OutfitType::KidPants1},
    {"KidPants2", OutfitType::KidPants2},       {"KidPants3", OutfitType::KidPants3},
    {"KidDress1", OutfitType::KidDress1},       {"KidDress2", OutfitType::KidDress2},
    {"KidDress3", OutfitType::KidDress3},       {"KidDress4", OutfitType::KidDress4},
    {"KidDress5", OutfitType::KidDress5},       {"KidDress6", OutfitType::KidDress6},
    {"BabyBody1", OutfitType::BabyBody1},       {"BabyBody2", OutfitType::BabyBody2},
    {"BabyBody3", OutfitType::BabyBody3},       {"BabyBody4", OutfitType::BabyBody4},
    {"BabyBody5", OutfitType::BabyBody5},       {"BabyBody6", OutfitType::BabyBody6},
    {"BabyBody7", OutfitType::BabyBody7},       {"KidShorts1", OutfitType::KidShorts1},
    {"KidShorts2", OutfitType::KidShorts2},     {"KidShorts3", OutfitType::KidShorts3},
    {"KidShorts4", OutfitType::KidShorts4},     {"AdultPants9", OutfitType::AdultPants9},
});
}  // namespace
