/*
 * Registers the value names of the three character enums with the engine, pairing each value with
 * a text name. The calls run while the namespace constants are initialised; the constants exist
 * for that effect and are not read in this file. A value added to an enum needs its own pair here
 * as well, because nothing derives the names from the enum.
 */
#include "game/characters/character_type.h"

#include "engine/scene/scene.h"

using namespace engine;

namespace {
// The masks are listed beside the single kinds, so both have names. Any_GrownUp is 1 + 2 + 4 + 8 =
// 15: tested against Kid_Male (4) it gives 4 and matches, against Baby (16) it gives 0 and does
// not.
const bool kCharacterTypes = registerEnum<CharacterType>({{"None", CharacterType::None},
                                                          {"Adult_Male", CharacterType::Adult_Male},
                                                          {"Adult_Female", CharacterType::Adult_Female},
                                                          {"Kid_Male", CharacterType::Kid_Male},
                                                          {"Kid_Female", CharacterType::Kid_Female},
                                                          {"Baby", CharacterType::Baby},
                                                          {"Dog", CharacterType::Dog},
                                                          {"Any_Kid", CharacterType::Any_Kid},
                                                          {"Any_Adult", CharacterType::Any_Adult},
                                                          {"Any_GrownUp", CharacterType::Any_GrownUp},
                                                          {"Dog_Or_Baby", CharacterType::Dog_Or_Baby},
                                                          {"Any", CharacterType::Any}});
// Baby and Dog are also names in CharacterType, with other numbers: Baby is 4 here and 16 there,
// so a cast between the two enums gives a wrong kind.
const bool kCharacterJobs = registerEnum<CharacterJob>({{"Father", CharacterJob::Father},
                                                        {"Mother", CharacterJob::Mother},
                                                        {"Son", CharacterJob::Son},
                                                        {"Daughter", CharacterJob::Daughter},
                                                        {"Baby", CharacterJob::Baby},
                                                        {"Dog", CharacterJob::Dog},
                                                        {"Restaurant", CharacterJob::Restaurant},
                                                        {"Supermarket", CharacterJob::Supermarket},
                                                        {"Boutique", CharacterJob::Boutique},
                                                        {"Cafe", CharacterJob::Cafe},
                                                        {"ToyStore", CharacterJob::ToyStore},
                                                        {"Salon", CharacterJob::Salon},
                                                        {"KidsStore", CharacterJob::KidsStore}});
// These are plain numbers, not bits: Head is 3, so the mask test for character kinds does not
// apply to them.
const bool kCharacterBodyParts =
    registerEnum<CharacterBodyPart>({{"None", CharacterBodyPart::None},
                                     {"LeftArm", CharacterBodyPart::LeftArm},
                                     {"RightArm", CharacterBodyPart::RightArm},
                                     {"Head", CharacterBodyPart::Head},
                                     {"WholeBody", CharacterBodyPart::WholeBody},
                                     {"BodyTop", CharacterBodyPart::BodyTop},
                                     {"BodyBottom", CharacterBodyPart::BodyBottom}});
}  // namespace
