#pragma once

// What a salon tool changes on a character's look.
enum class StyleType {
    Haircut = 0,
    HairColor = 1,
    Beard = 2,
    SkinColor = 3,
};
