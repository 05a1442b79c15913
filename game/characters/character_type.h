#pragma once

// A character's kind, one bit each; the combined values are masks that match any kind they hold.
enum class CharacterType {
    None = 0,
    Adult_Male = 1,
    Adult_Female = 2,
    Kid_Male = 4,
    Kid_Female = 8,
    Baby = 16,
    Dog = 32,
    Any_Kid = 12,
    Any_Adult = 3,
    Any_GrownUp = 15,
    Dog_Or_Baby = 48,
    Any = 63,
};

inline bool MatchesCharacterType(CharacterType mask, CharacterType kind) {
    return (static_cast<int>(mask) & static_cast<int>(kind)) > 0;
}

// Who the character is in the town: the family first, then the shopkeepers.
enum class CharacterJob {
    Father = 0,
    Mother = 1,
    Son = 2,
    Daughter = 3,
    Baby = 4,
    Dog = 5,
    Restaurant = 6,
    Supermarket = 7,
    Boutique = 8,
    Cafe = 9,
    ToyStore = 10,
    Salon = 11,
    KidsStore = 12,
};

// The receivers and wearable slots; the last two name garments.
enum class CharacterBodyPart {
    None = 0,
    LeftArm = 1,
    RightArm = 2,
    Head = 3,
    WholeBody = 4,
    BodyTop = 5,
    BodyBottom = 6,
};
