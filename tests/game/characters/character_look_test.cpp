/*
 * Changes the numbers of a character's look and checks which child objects are shown as a result.
 * Haircut, hair colour, beard, skin and eyes are plain numbers; each one selects a child of one or
 * more groups in the rig, so the tests read both the numbers and the shown children. Hats and
 * surprise items reach the look and the eyes through the head receiver. The last test needs no
 * room and checks how a rig with lost pieces is described.
 */
#include <gtest/gtest.h>

#include "character_world.h"
#include "game/characters/character_receiver.h"
#include "game/characters/set_surprise_eyes.h"

using namespace engine;
using namespace charactertest;

namespace {

class CharacterLookTest : public CharacterWorld {};

TEST_F(CharacterLookTest, StepsWrapAroundForEachKindOfRig) {
    Character& father = makeCharacter(rt, "Father", CharacterType::Adult_Male, {});
    Character& son = makeCharacter(rt, "Son", CharacterType::Kid_Male, {3, 0, 0});
    Character& baby = makeCharacter(rt, "Baby", CharacterType::Baby, {6, 0, 0});
    rt.stepFrames(1);
    // Toggles first and reads afterwards, so the starting value is not in the list. Six steps are
    // enough to go past the end of each range used here.
    auto steps = [](CharacterLook& look, void (CharacterLook::*toggle)(),
                    int (CharacterLook::*read)() const) {
        std::vector<int> seen;
        for (int i = 0; i < 6; ++i) {
            (look.*toggle)();
            seen.push_back((look.*read)());
        }
        return seen;
    };
    CharacterLook& adult = *father.characterLook();
    // Hair colours count from 1 while the other settings count from 0: an adult with five colours
    // goes from 5 back to 1, and a kid or a baby does so from 4.
    EXPECT_EQ(steps(adult, &CharacterLook::ToggleHairColor, &CharacterLook::hairColorNum),
              (std::vector<int>{2, 3, 4, 5, 1, 2}));
    EXPECT_EQ(steps(*son.characterLook(), &CharacterLook::ToggleHairColor, &CharacterLook::hairColorNum),
              (std::vector<int>{2, 3, 4, 1, 2, 3}));
    EXPECT_EQ(steps(*baby.characterLook(), &CharacterLook::ToggleHairColor, &CharacterLook::hairColorNum),
              (std::vector<int>{2, 3, 4, 1, 2, 3}));
    // Two beard styles in five colours: the third value shows none.
    EXPECT_EQ(adult.maxBeards(), 3);
    // Starts at 0, so the list begins with the second style; 2 is the value without a beard, and
    // the step after it returns to 0.
    EXPECT_EQ(steps(adult, &CharacterLook::ToggleBeard, &CharacterLook::numBeard),
              (std::vector<int>{1, 2, 0, 1, 2, 0}));
    EXPECT_EQ(steps(adult, &CharacterLook::ToggleHairCut, &CharacterLook::hairNum),
              (std::vector<int>{1, 0, 1, 0, 1, 0}));
    EXPECT_EQ(steps(adult, &CharacterLook::ToggleSkinColor, &CharacterLook::skinColor),
              (std::vector<int>{1, 2, 0, 1, 2, 0}));
}

TEST_F(CharacterLookTest, EachSettingShowsExactlyOneAlternativeOfItsGroups) {
    Character& mother = makeCharacter(rt, "Mother", CharacterType::Adult_Female, {});
    rt.stepFrames(1);
    CharacterLook& look = *mother.characterLook();
    look.SetHaircut(1);
    look.SetHairColor(3);
    // Hair is laid out haircut by haircut with the colours inside, and the colour counts from 1:
    // haircut 1 in colour 3 of 5 is child 1 * 5 + 3 - 1 = 7.
    EXPECT_EQ(shownChild(look.hairs()), 1 * 5 + 3 - 1);
    look.SetBeard(1);
    // A beard has no colour of its own. It takes the hair colour, so the same sum gives child 7
    // here as well.
    EXPECT_EQ(shownChild(look.beards()), 1 * 5 + 3 - 1);
    look.SetBeard(2);
    // The value after the last style shows no child at all, which reads as -1.
    EXPECT_EQ(shownChild(look.beards()), -1);
    look.SetSkinColor(2);
    // One skin number drives all these groups together; a group left behind would give a body of
    // mixed skins. 2 is the last of the three alternatives.
    for (const char* group : {"Character_Heads", "Character_Noses", "Character_Chins", "Character_Hands_L",
                              "Character_Hands_R", "Character_Legs_L", "Character_Legs_R"})
        EXPECT_EQ(shownChild(findDeep(mother.object(), group)), 2) << group;
    look.SetEyeColor(1);
    EXPECT_EQ(shownChild(findDeep(mother.object(), "Pivot_Eyes_Normal")), 1);
}

TEST_F(CharacterLookTest, LooksWithoutSomeGroupsChangeNothingThere) {
    Character& bald =
        makeCharacter(rt, "Bald", CharacterType::Adult_Male, {}, {.withHair = false, .withBeards = false});
    Character& dog = makeCharacter(rt, "Dog", CharacterType::Dog, {3, 0, 0});
    rt.stepFrames(1);
    // With no hair group to choose from, the setter must leave the number at 0 and not store the
    // 1.
    bald.characterLook()->SetHaircut(1);
    EXPECT_EQ(bald.characterLook()->hairNum(), 0);
    // Without a beard group even the "no beard" value is gone, so the count is 0 and not 1.
    EXPECT_EQ(bald.characterLook()->maxBeards(), 0);
    CharacterLook& dogLook = *dog.characterLook();
    EXPECT_EQ(dogLook.rig(), CharacterLook::Rig::Dog);
    // A dog's rig has no skin, eye or hair groups. These calls must be harmless and leave the
    // numbers at 0, so callers need not ask for the kind first.
    dogLook.SetSkinColor(2);
    dogLook.SetEyeColor(2);
    dogLook.SetHaircut(1);
    dogLook.ToggleBeard();
    EXPECT_EQ(dogLook.skinColor(), 0);
    EXPECT_EQ(dogLook.eyeColorNum(), 0);
    EXPECT_EQ(dogLook.hairNum(), 0);
    EXPECT_EQ(dogLook.maxHairColors(), 0);
}

TEST_F(CharacterLookTest, AHatThatCoversTheHairFlattensItAndNewColoursStayFlat) {
    Character& father = makeCharacter(room->object(), "Father", CharacterType::Adult_Male, {0, 1, 0});
    Interactable& cap =
        makeWearable(room->object(), "Cap", {2, 2, 0}, {.head = true, .hand = false, .hideHair = true});
    Interactable& crown = makeWearable(room->object(), "Crown", {3, 2, 0}, {.head = true, .hand = false});
    rt.stepFrames(1);
    CharacterLook& look = *father.characterLook();
    // Colour 1 first, so that the toggle further down moves on to colour 2 and with it to another
    // hair object.
    look.SetHairColor(1);
    // Looks up the current hair at every call, so after a colour change it tests the new object:
    // haircut 0 in colour 1 is child 0, in colour 2 child 1. The flat part and the full parts must
    // exclude each other; both shown or both hidden fails here, whatever the caller expects.
    auto flat = [&] {
        SceneObject& hair = look.hairs()->child(look.hairNum() * 5 + look.hairColorNum() - 1);
        bool under = hair.findChild("VisibleWithHat")->activeSelf();
        bool full =
            hair.findChild("HideWithHat")->activeSelf() && hair.findChild("VisibleWithoutHat")->activeSelf();
        EXPECT_NE(under, full);
        return under;
    };
    CharacterReceiver& head = *father.object().findChild("HeadReceiver")->getComponent<CharacterReceiver>();
    // The crown goes on first because it does not ask for hidden hair: wearing a hat alone must
    // not flatten anything. The head then accepts the cap although the crown is on.
    ASSERT_TRUE(head.OnDragEndedOverThis(crown));
    EXPECT_FALSE(flat());
    ASSERT_TRUE(head.OnDragEndedOverThis(cap));
    EXPECT_TRUE(flat());
    // The hair of the next colour was built with its full parts showing, so the hat's effect has
    // to be applied to it when it appears.
    look.ToggleHairColor();
    EXPECT_TRUE(flat());
    // The full hair must return on the colour chosen under the cap, not only on the one that was
    // showing when the cap went on.
    cap.wearable()->ReleaseFromWearing(false);
    EXPECT_FALSE(flat());
}

TEST_F(CharacterLookTest, CopyingALookCopiesEveryNumber) {
    Character& father = makeCharacter(rt, "Father", CharacterType::Adult_Male, {});
    Character& copy = makeCharacter(rt, "Copy", CharacterType::Adult_Male, {3, 0, 0});
    rt.stepFrames(1);
    CharacterLook& from = *father.characterLook();
    // Haircut, colour, beard and skin all differ from their starting values, so a number that is
    // not copied cannot match by chance.
    from.SetHaircut(1);
    from.SetHairColor(4);
    from.SetBeard(1);
    from.SetSkinColor(2);
    from.SetEyeColor(2);
    copy.characterLook()->CopyLook(from);
    CharacterLook& to = *copy.characterLook();
    EXPECT_EQ(
        (std::vector<int>{to.hairNum(), to.hairColorNum(), to.numBeard(), to.skinColor(), to.eyeColorNum()}),
        (std::vector<int>{1, 4, 1, 2, 2}));
    // Equal numbers are not enough: the copy must also show the matching hair, child 1 * 5 + 4 - 1
    // = 8.
    EXPECT_EQ(shownChild(to.hairs()), shownChild(from.hairs()));
}

TEST_F(CharacterLookTest, SurpriseItemsSurpriseOnlyTheAwake) {
    Character& father = makeCharacter(rt, "Father", CharacterType::Adult_Male, {});
    Character& sleeper = makeCharacter(rt, "Sleeper", CharacterType::Adult_Male, {3, 0, 0});
    Character& dog = makeCharacter(rt, "Dog", CharacterType::Dog, {6, 0, 0});
    sleeper.isSleeping = true;
    Interactable& toy = makeWearable(rt, "Jack", {0, 2, 0}, {},
                                     [](SceneObject& root) { root.addComponent<SetSurpriseEyes>(); });
    rt.stepFrames(1);
    // All three get the same hover, so the different results come from the character's state and
    // kind alone.
    for (Character* c : {&father, &sleeper, &dog})
        c->object().findChild("HeadReceiver")->getComponent<CharacterReceiver>()->OnDraggingOver(toy);
    EXPECT_TRUE(father.characterAnimation()->EyesSurprise->activeSelf());
    EXPECT_FALSE(sleeper.characterAnimation()->EyesSurprise->activeSelf());
    EXPECT_FALSE(dog.characterAnimation()->EyesSurprise->activeSelf());
    CharacterReceiver& head = *father.object().findChild("HeadReceiver")->getComponent<CharacterReceiver>();
    head.OnDragExit(toy);
    EXPECT_TRUE(father.characterAnimation()->EyesNormal->activeSelf());
    // The toy fits a hand only. Having caused surprise over the head does not make the head accept
    // it.
    EXPECT_FALSE(head.OnDragEndedOverThis(toy));
}

TEST(CharacterRigTest, MissingPiecesAreNamedAndOptionalOnesAreNot) {
    Runtime rt;
    Character& full = makeCharacter(rt, "Full", CharacterType::Kid_Female, {});
    std::vector<std::string> missing;
    CharacterLook::FindMissingRigPieces(full.object(), missing);
    EXPECT_TRUE(missing.empty());
    // Noses, chins and beards may be left out.
    for (const char* optional : {"Character_Noses", "Character_Chins", "Beards"})
        findDeep(full.object(), optional)->destroy();
    findDeep(full.object(), "Pivot_K_Arm_DW_R")->destroy();
    findDeep(full.object(), "KidHairs")->destroy();
    // The scan below has to see the tree without the destroyed pieces, so a frame passes first.
    rt.stepFrames(1);
    CharacterLook::FindMissingRigPieces(full.object(), missing);
    // The right hands hung below the lost arm and went with it, yet only the arm is named: one
    // lost piece gives one line. The three optional groups give none.
    EXPECT_EQ(missing, (std::vector<std::string>{
                           "rig piece \"Pivot_K_Arm_DW_R\" missing under Pivot_K_Arm_UP_R",
                           "no \"AdultHairs\", \"KidHairs\" or \"BabyHairs\" under Pivot_K_Head"}));
    // Without a body pivot there is nothing to search further, so a single line is expected and
    // not one for each piece of a rig.
    SceneObject& blank = rt.createObject("Blank");
    blank.createChild("View");
    missing.clear();
    CharacterLook::FindMissingRigPieces(blank, missing);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_NE(missing[0].find("no body pivot"), std::string::npos);
}

}  // namespace
