#pragma once

// What kind of thing an interactable is, for receivers that take only one kind.
enum class InteractableType {
    Generic = 0,
    Character = 1,
    CashRegisterMoney = 2,
    WeightInScale = 3,
    Clothes = 4,
    Magazines = 5,
    Fruit = 6,
    ToyStoreBall = 7,
    ToyStoreRacketWand = 8,
    BabyPacifier = 9,
};
