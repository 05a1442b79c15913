#pragma once

// What a character is asked to do; each kind turns it into its own animation state.
enum class CharacterAnimation {
    IDLE = 0,
    EATING = 1,
    ROCKER = 2,
    WALK = 3,
    SIT_DOWN = 4,
    THANKYOU = 5,
    DRESS = 6,
};
