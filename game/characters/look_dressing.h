#pragma once

#include <array>

#include "engine/core/core.h"

class Character;
class InteractableClothes;

// The rig pivots the garment pieces go on, and the root the worn garments are parked under.
struct DressingRig {
    engine::SceneObject *root = nullptr, *view = nullptr, *body = nullptr, *armUpLeft = nullptr,
                        *armUpRight = nullptr, *legUpLeft = nullptr, *legDownLeft = nullptr,
                        *legUpRight = nullptr, *legDownRight = nullptr;
};

// What a look wears over its rig: the default clothes drawn on the rig, the outfit pieces
// borrowed from the clothes pool and attached to its pivots, and the garments it took them for.
class LookDressing {
  public:
    enum Slot { SleeveLeft, SleeveRight, Pelvis, BodyUp, LeftLegUp, LeftLegDown, RightLegUp, RightLegDown };
    static constexpr int kSlotCount = 8;

    void find(const DressingRig& rig);
    // A dock-button copy borrows from the buttons' pool and takes nothing off.
    void ChangeOutfit(InteractableClothes& clothes, bool isCharacterButton, const Character* character);
    void ResetClothes();

    engine::SceneObject* slot(Slot which) const { return m_slots[which].get(); }
    InteractableClothes* top() const;
    InteractableClothes* bottom() const;
    bool showsDefaultTop() const;
    bool showsDefaultBottom() const;

  private:
    bool wearsOnePiece() const;
    void showDefaultTop(bool shown);
    void showDefaultBottom(bool shown);
    void updateDefaults(const InteractableClothes& clothes, bool wearingOnePiece);
    void releaseClothes(const InteractableClothes& clothes, bool wearingOnePiece);
    void takeOff(InteractableClothes* worn, const InteractableClothes& keep);
    void updateClothesView(const InteractableClothes& clothes, bool isCharacterButton, bool wearingOnePiece,
                           const Character* character);
    void emptySlot(Slot which);
    void attach(InteractableClothes& clothes, bool isCharacterButton);
    void park(InteractableClothes& clothes);

    engine::Weak<engine::SceneObject> m_root;
    engine::Weak<engine::SceneObject> m_defaultLeftSleeve, m_defaultRightSleeve, m_defaultShirt,
        m_defaultLeftLeg, m_defaultRightLeg, m_defaultPants;
    std::array<engine::Weak<engine::SceneObject>, kSlotCount> m_slots;
    std::array<engine::Weak<engine::SceneObject>, kSlotCount> m_pivots;
    engine::Weak<InteractableClothes> m_top, m_bottom;
};
