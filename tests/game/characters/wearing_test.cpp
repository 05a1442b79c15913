/*
 * Checks how a character wears and loses items: hats on the head, things in the hands and items on
 * the body. Most tests give an item straight to one of the character's receivers with drop(), then
 * look at where it hangs, which touch detectors are on, and what happened to the item it replaced.
 * Items come off in two ways, and the tests keep them apart: displaced by another item, which
 * pushes them away, or pulled off by the finger, which turns the same press into a drag.
 */
#include <gtest/gtest.h>

#include "character_world.h"
#include "game/characters/character_receiver.h"
#include "game/characters/wearable_events.h"
#include "game/interactables/change_transform_on_drag.h"
#include "game/interactables/interactable_drag_and_drop.h"
#include "game/town/room_controller.h"

using namespace engine;
using namespace charactertest;

namespace {

// Returns the receiver's own answer. Neither lookup is checked for null, so the name must be that
// of a child of the character that carries a CharacterReceiver.
bool drop(Interactable& item, Character& character, const char* receiver) {
    return character.object().findChild(receiver)->getComponent<CharacterReceiver>()->OnDragEndedOverThis(
        item);
}

class WornListener : public Component, public IWearableEvents {
    SUNNY_COMPONENT(WornListener)
  public:
    // Calls are kept in order and with repeats, so a test can show that each event came exactly
    // once.
    std::vector<std::string> heard;
    void OnWearing() override { heard.emplace_back("on"); }
    void OnReleaseFromWearing() override { heard.emplace_back("off"); }
};

// The hand has to be switched off explicitly: options left at {} make an item that the arm
// receivers accept, like the phone below.
const WearableOptions kHat{.head = true, .hand = false};
const WearableOptions kHidingHat{.head = true, .hand = false, .hideHair = true};

class WearingTest : public CharacterWorld {
  protected:
    SceneObject& group() { return *room->interactablesGroup(); }
    // True only when both parts of the hair have switched: the part for hats shows and the part to
    // hide is gone.
    bool hairShowsUnderHat(Character& c) {
        SceneObject& hair = c.characterLook()->hairs()->child(0);
        return hair.findChild("VisibleWithHat")->activeSelf() && !hair.findChild("HideWithHat")->activeSelf();
    }
};

TEST_F(WearingTest, AWornItemRidesOnItsPivotInItsPoseAndCannotBeTouched) {
    Character& father = makeCharacter(group(), "Father", CharacterType::Adult_Male, {0, 1, 0});
    Interactable& hat = makeWearable(group(), "Hat", {2, 2, 0}, kHat);
    Interactable& phone = makeWearable(group(), "Phone", {3, 2, 0}, {});
    // Set before the drop, since wearing applies it; 0.2 then shows up as the local position under
    // the pivot.
    hat.wearable()->PositionOnWearingHead = {0, 0.2f, 0};
    rt.stepFrames(1);
    ASSERT_TRUE(drop(hat, father, "HeadReceiver"));
    ASSERT_TRUE(drop(phone, father, "RightArmReceiver"));

    EXPECT_EQ(hat.object().parent(), father.HeadPivot.get());
    EXPECT_EQ(hat.transform().localPosition(), (Vec3{0, 0.2f, 0}));
    // From here the hat follows its pivot instead of physics: it is kinematic, its surface
    // collider is a trigger, and the collider between items is off.
    EXPECT_TRUE(hat.isBusy);
    EXPECT_TRUE(hat.rigidbody()->isKinematic);
    EXPECT_TRUE(hat.surfaceCollider()->isTrigger);
    EXPECT_FALSE(hat.betweenInteractablesCollider()->object().activeSelf());
    EXPECT_FALSE(hat.touchDetector()->enabled());
    // The head's detector takes over from the hat's own, so a touch on the worn hat goes to the
    // character's head.
    EXPECT_TRUE(father.HeadTouchDetector->enabled());
    // A hand item is shown at 0.7 of its size unless the scene says otherwise.
    EXPECT_EQ(phone.object().parent(), father.RightHandPivot.get());
    EXPECT_EQ(phone.view()->transform().localScale(), (Vec3{0.7f, 0.7f, 0.7f}));
    // Only the right hand was filled, so the left one has nothing to let go of and stays
    // untouchable.
    EXPECT_FALSE(father.LeftHandTouchDetector->enabled());
}

TEST_F(WearingTest, ASecondHatThrowsTheFirstOffAndTheHairFollowsTheNewHat) {
    Character& father = makeCharacter(group(), "Father", CharacterType::Adult_Male, {0, 1, 0});
    Interactable& cap = makeWearable(group(), "Cap", {2, 2, 0}, kHidingHat);
    Interactable& crown = makeWearable(group(), "Crown", {3, 2, 0}, kHat);
    rt.stepFrames(1);
    father.characterLook()->SetHaircut(0);
    father.characterLook()->SetHairColor(1);
    // The cap has hideHair and the crown does not, so swapping them must bring the hidden hair
    // back, not just change the hat.
    ASSERT_TRUE(drop(cap, father, "HeadReceiver"));
    EXPECT_TRUE(hairShowsUnderHat(father));
    ASSERT_TRUE(drop(crown, father, "HeadReceiver"));

    EXPECT_EQ(father.GetHat(), crown.wearable());
    EXPECT_FALSE(hairShowsUnderHat(father));
    EXPECT_FALSE(cap.wearable()->IsWeared());
    EXPECT_FALSE(cap.isBusy);
    // The displaced cap returns to the room's group with its physics and touch back on, ready to
    // be picked up again.
    EXPECT_EQ(cap.object().parent(), &group());
    EXPECT_FALSE(cap.rigidbody()->isKinematic);
    EXPECT_TRUE(cap.touchDetector()->enabled());
    // Gives the push time to show in the body's velocity.
    rt.stepFrames(2);
    // Pushed away from the wearer, not just let fall.
    EXPECT_GT(cap.rigidbody()->velocity().length(), 0.5f);
}

TEST_F(WearingTest, TheRightHandTakesBothHandsOnlyWhenTheCharacterUsesBoth) {
    struct Case {
        bool bothHands;
        const char* secondReceiver;
        // Whether the first item, put in the left hand, is still worn after the second drop.
        bool leftKept;
    };
    int n = 0;
    // With both hands in use, the racket in the right hand clears the ball from the left; without,
    // both stay. In the third case the racket goes to the left hand itself and simply replaces the
    // ball there.
    for (const Case& c : {Case{true, "RightArmReceiver", false}, Case{false, "RightArmReceiver", true},
                          Case{true, "LeftArmReceiver", false}}) {
        SCOPED_TRACE(n);
        const float x = n++ * 4.0f;
        Character& kid = makeCharacter(group(), "Kid", CharacterType::Kid_Male, {x, 1, 0});
        kid.isUsingBothHands = c.bothHands;
        Interactable& first = makeWearable(group(), "Ball", {x + 1, 2, 0}, {});
        Interactable& second = makeWearable(group(), "Racket", {x + 2, 2, 0}, {});
        rt.stepFrames(1);
        ASSERT_TRUE(drop(first, kid, "LeftArmReceiver"));
        ASSERT_TRUE(drop(second, kid, c.secondReceiver));
        EXPECT_EQ(first.wearable()->IsWeared(), c.leftKept);
    }
    // A left-hand item leaves the right hand alone, whatever the character.
    Character& dad = makeCharacter(group(), "Dad", CharacterType::Adult_Male, {20, 1, 0});
    // The flag is on so that the rule is seen to work one way only: a right-hand item clears the
    // left hand, but a left-hand item does not clear the right.
    dad.isUsingBothHands = true;
    Interactable& right = makeWearable(group(), "Right", {21, 2, 0}, {});
    Interactable& left = makeWearable(group(), "Left", {22, 2, 0}, {});
    rt.stepFrames(1);
    ASSERT_TRUE(drop(right, dad, "RightArmReceiver"));
    ASSERT_TRUE(drop(left, dad, "LeftArmReceiver"));
    EXPECT_TRUE(right.wearable()->IsWeared());
}

TEST_F(WearingTest, ABabysBodyItemSitsAtItsHeadAndOtherBodyItemsAtTheBody) {
    Character& baby = makeCharacter(group(), "Baby", CharacterType::Baby, {0, 1, 0});
    Character& mother = makeCharacter(group(), "Mother", CharacterType::Adult_Female, {3, 1, 0});
    Interactable& pacifier =
        makeWearable(group(), "Pacifier", {1, 2, 0}, {.hand = false, .body = true, .babyCanCatchIt = true});
    Interactable& apron = makeWearable(group(), "Apron", {4, 2, 0}, {.hand = false, .body = true});
    rt.stepFrames(1);
    ASSERT_TRUE(drop(pacifier, baby, "BodyReceiver"));
    ASSERT_TRUE(drop(apron, mother, "BodyReceiver"));
    // Both items went to a BodyReceiver, but the baby's hangs from the head pivot.
    EXPECT_EQ(pacifier.object().parent(), baby.HeadPivot.get());
    EXPECT_EQ(apron.object().parent(), mother.BodyPivot.get());
    // Although the pacifier sits at the head, it is the body's detector that takes the touch, so
    // that is where it is pulled off from.
    EXPECT_TRUE(baby.BodyTouchDetector->enabled());
}

TEST_F(WearingTest, DraggingFromTheHeadTakesTheHatOffUnderTheFingerAndLeavesTheCharacter) {
    Character& father = makeCharacter(group(), "Father", CharacterType::Adult_Male, {0, 1, 0});
    WornListener* listener = nullptr;
    // The callback puts the listener on the hat's own root object and keeps a pointer to it for
    // the check at the end.
    Interactable& hat = makeWearable(group(), "Hat", {2, 2, 0}, kHat, [&](SceneObject& root) {
        listener = &root.addComponent<WornListener>();
    });
    rt.stepFrames(1);
    ASSERT_TRUE(drop(hat, father, "HeadReceiver"));
    // Taken after the hat is on and before the drag, to show later that the pull moved the hat and
    // not the father.
    const Vec3 characterAt = father.transform().position();

    finger.press(onScreen(father.HeadTouchDetector->transform().position()));
    finger.moveBy(10, {40, 0});
    EXPECT_EQ(father.GetHat(), nullptr);
    EXPECT_FALSE(hat.wearable()->IsWeared());
    EXPECT_TRUE(hat.dragAndDrop()->IsDragging);
    EXPECT_FALSE(father.interactable()->dragAndDrop()->IsDragging);
    // The character's own touch is still off here and right after the finger lifts, and is back on
    // 31 frames later. The delay is part of what is checked, so the order of these lines matters.
    EXPECT_FALSE(father.interactable()->touchDetector()->enabled());
    finger.release();
    // Not pushed: it was taken, not displaced.
    EXPECT_LT(hat.rigidbody()->velocity().length(), 3.0f);
    EXPECT_LT((father.transform().position() - characterAt).length(), 0.1f);
    EXPECT_FALSE(father.interactable()->touchDetector()->enabled());
    rt.stepFrames(31);
    EXPECT_TRUE(father.interactable()->touchDetector()->enabled());
    // One "on" and one "off": neither the drag nor the finger lifting reports the release a second
    // time.
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"on", "off"}));
}

// A view that shows a second room behind the one on screen: what its characters let go of stays
// among that room's things, on its floor, not among the things of the room in front.
TEST_F(WearingTest, AnItemLetGoInTheRoomBehindTheShownOneStaysInThatRoom) {
    SceneObject& inside = rt.createObject("Inside");
    SceneObject& insideGroup = inside.createChild("Interactables");
    inside.addComponent<RoomController>();
    // The grocer is a child of the room itself, not of its group, so the phone ending up in the
    // group cannot come from being placed beside its wearer.
    Character& grocer = makeCharacter(inside, "Grocer", CharacterType::Adult_Male, {0, 1, 0});
    Interactable& phone = makeWearable(insideGroup, "Phone", {3, 2, 0}, {});
    rt.stepFrames(1);
    ASSERT_TRUE(drop(phone, grocer, "RightArmReceiver"));

    finger.press(onScreen(grocer.RightHandTouchDetector->transform().position()));
    finger.moveBy(10, {40, 0});
    ASSERT_TRUE(phone.dragAndDrop()->IsDragging);
    // The phone is already in its own room's group while it is being dragged, and letting go
    // leaves it there.
    EXPECT_EQ(phone.object().parent(), &insideGroup);
    finger.release();
    EXPECT_EQ(phone.object().parent(), &insideGroup);
}

TEST_F(WearingTest, LettingGoOfAnItemNobodyWearsDoesNothing) {
    Interactable& toy = makeWearable(group(), "Toy", {2, 2, 0}, {});
    rt.stepFrames(1);
    toy.wearable()->ReleaseFromWearing(true);
    rt.stepFrames(2);
    // The comparison is exact, so even a small push or fall within the two frames would fail the
    // test.
    EXPECT_EQ(toy.transform().localPosition(), (Vec3{2, 2, 0}));
    EXPECT_EQ(toy.rigidbody()->velocity(), Vec3{});
}

TEST_F(WearingTest, ADisplacedItemTakesItsEndOfDragPose) {
    Character& father = makeCharacter(group(), "Father", CharacterType::Adult_Male, {0, 1, 0});
    Interactable& hat = makeWearable(group(), "Hat", {2, 2, 0}, kHat, [](SceneObject& root) {
        // The values differ from an unturned, unscaled view, so the checks below can only pass if
        // this pose was applied.
        auto& pose = root.addComponent<ChangeTransformOnDrag>();
        pose.RotationOnEndDrag = {0, 0, 30};
        pose.ScaleOnEndDrag = {2, 2, 2};
    });
    Interactable& other = makeWearable(group(), "Other", {3, 2, 0}, kHat);
    rt.stepFrames(1);
    ASSERT_TRUE(drop(hat, father, "HeadReceiver"));
    // No finger drags the first hat here; being displaced by the second is enough to give it the
    // pose meant for the end of a drag.
    ASSERT_TRUE(drop(other, father, "HeadReceiver"));
    EXPECT_EQ(hat.view()->transform().localScale(), (Vec3{2, 2, 2}));
    EXPECT_NEAR(hat.view()->transform().localEulerAngles().z, 30, 0.01f);
}

}  // namespace
