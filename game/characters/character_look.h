#pragma once

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/characters/look_dressing.h"

class ButtonHat;
class Character;
class InteractableWearable;
class InteractableClothes;

// How a character is drawn from its rig: exactly one alternative of each group (heads, noses,
// chins, hands and legs per skin colour; haircuts and beards per hair colour; eye colours) shown
// by five numbers, and the hair flattened under a hat that covers it.
class CharacterLook : public engine::Component {
    SUNNY_COMPONENT(CharacterLook)
  public:
    static constexpr int kAdultHairColors = 5, kKidHairColors = 4;
    static constexpr int kSkinColors = 3;

    enum class Rig { None, Adult, Kid, Baby, Dog };

    bool isCharacterButton = false;
    engine::Weak<ButtonHat> buttonHat;  // the hat picture a dock-button copy shows

    void SetHairColor(int newHairColorNum);
    void SetHaircut(int hairCutNum);
    void SetBeard(int newBeard);
    void SetSkinColor(int newSkinColor);
    void SetEyeColor(int newEyeColor);
    void ToggleHairCut();
    void ToggleHairColor();
    void ToggleBeard();
    void ToggleSkinColor();
    void UpdateBeardView();
    void UpdateHairWithHat();
    void CopyLook(const CharacterLook& newLook);
    // A character parked on its dock button wears the picture of its hat; off the dock, the hat.
    void WearButtonHat();
    void TakeOffButtonHat();
    void ChangeOutfit(InteractableClothes& clothes);
    // Back to the rig's own clothes.
    void ResetClothes() { m_dressing.ResetClothes(); }

    Rig rig() const { return m_rig; }
    int numBeard() const { return m_numBeard; }
    int hairNum() const { return m_hairNum; }
    int hairColorNum() const { return m_hairColorNum; }
    int skinColor() const { return m_skinColor; }
    int eyeColorNum() const { return m_eyeColorNum; }
    int maxBeards() const { return m_maxBeards; }
    int maxHairs() const { return m_maxHairs; }
    int maxHairColors() const { return m_maxHairColors; }
    engine::SceneObject* view() const { return m_view.get(); }
    engine::SceneObject* pivotHead() const { return m_pivotHead.get(); }
    engine::SceneObject* hairs() const { return m_hairs.get(); }
    engine::SceneObject* beards() const { return m_beards.get(); }
    engine::SceneObject* heads() const { return m_heads.get(); }
    InteractableClothes* characterClothesTop() const { return m_dressing.top(); }
    InteractableClothes* characterClothesBottom() const { return m_dressing.bottom(); }
    const LookDressing& dressing() const { return m_dressing; }

    // The rig pieces a character file must have for its kind of rig, as "what is missing" lines.
    static void FindMissingRigPieces(const engine::SceneObject& root, std::vector<std::string>& missing);

  protected:
    void onCreate() override;

  private:
    void findRig();
    void findGroups();
    bool hairHidden() const;
    void copyHat(const CharacterLook& newLook);
    bool wearPictureOf(const InteractableWearable* hat);
    void putBackButtonHat();

    Rig m_rig = Rig::None;
    engine::Weak<engine::SceneObject> m_pivotBody, m_pivotHead, m_pivotEyesNormal, m_pivotArmUpLeft,
        m_pivotArmDownLeft, m_pivotArmUpRight, m_pivotArmDownRight, m_pivotLegUpLeft, m_pivotLegDownLeft,
        m_pivotLegUpRight, m_pivotLegDownRight;
    engine::Weak<engine::SceneObject> m_heads, m_noses, m_chins, m_leftHands, m_rightHands, m_leftLegs,
        m_rightLegs, m_beards, m_hairs;
    engine::Weak<Character> m_character;
    engine::Weak<engine::SceneObject> m_view;
    int m_maxBeards = 0, m_maxHairs = 0, m_maxHairColors = 0;
    LookDressing m_dressing;
    int m_numBeard = 0, m_hairNum = 0, m_hairColorNum = 1, m_skinColor = 0, m_eyeColorNum = 0;
};
