#pragma once

// What a cup, jug or pot holds.
enum class DrinkTypes {
    None = 0,
    Water = 1,
    Lemonade = 2,
    Tea = 3,
    Coffee = 4,
    JuiceApple = 5,
    JuicePear = 6,
    JuiceOrange = 7,
    JuiceStrawberry = 8,
    JuiceBanana = 9,
};
