/*
 * Checks how a seat takes a character dropped on it, poses it, passes on taps and lets it go
 * again. Each test puts characters and seats into the room's group, lets the world run, and hands
 * the character to the seat through OnDragEndedOverThis; two tests also use a simulated finger for
 * taps and dragging out. Results are read from the character, from the seat, from the strings its
 * owner has heard, such as "Captured:Father", and from the names of the clips started. The silence
 * test depends on how long the world has run before the drop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "character_world.h"
#include "game/characters/character_receiver.h"
#include "game/characters/dog_animations.h"
#include "game/characters/release_wearable.h"
#include "game/interactables/interactable_drag_and_drop.h"
#include "game/interactables/tap_answer.h"

using namespace engine;
using namespace charactertest;

namespace {

class SeatsTest : public CharacterWorld {
  protected:
    // Naming the clip lets the tests find this sound as "captured" in startedClipNames; it is set
    // here so that it is in place before a test makes its first seat.
    SeatsTest() { sceneSound->OnCharacterCaptured = interactabletest::makeClip("captured"); }
    SceneObject& group() { return *room->interactablesGroup(); }
    // An object that is missing counts as not shown, so the callers need no null check of their
    // own.
    static bool shown(const Weak<SceneObject>& o) { return o && o->activeSelf(); }
};

TEST_F(SeatsTest, EachKindSitsInItsOwnPoseWithTheSeatsFace) {
    struct Case {
        CharacterType kind;
        Vec3 position;
        const char* state;  // what the view's animator plays
    };
    int n = 0;
    for (const Case& c : {Case{CharacterType::Adult_Female, {0, 0.5f, 0}, "SitDown"},
                          Case{CharacterType::Kid_Male, {0, 0.4f, 0}, "SitDown"},
                          Case{CharacterType::Baby, {0, 0.3f, 0}, "Idle"},  // a baby has no sitting pose
                          Case{CharacterType::Dog, {0, 0.2f, 0}, "SitDown"}}) {
        // The index is traced before it is raised on the next line, so a failure in the dog's case
        // is reported with 3.
        SCOPED_TRACE(n);
        // Earlier cases stay in the world while later ones run, so each gets its own column: x is
        // 0, 4, 8 and 12.
        const float x = n++ * 4.0f;
        Character& character = makeCharacter(group(), "C", c.kind, {x, 1, 0});
        CaptureCharacter& seat = makeSeat(group(), "Seat", {x, 1, 3});
        settle();
        // An assertion, because the checks below read the state that only a successful capture
        // leaves behind.
        ASSERT_TRUE(seat.OnDragEndedOverThis(*character.interactable()));
        Interactable& own = *character.interactable();
        EXPECT_EQ(own.object().parent(), seat.parentAnchorWhenCaptured.get());
        // The position is local to the seat's anchor, so the kid's seat at x = 4 still gives {0,
        // 0.4, 0}.
        EXPECT_EQ(own.transform().localPosition(), c.position);
        EXPECT_TRUE(own.rigidbody()->isKinematic);
        // Touch changes hands: the character's own detector goes off and the seat's goes on, so
        // from here taps and drags on the one sitting reach the seat.
        EXPECT_FALSE(own.touchDetector()->enabled());
        EXPECT_TRUE(seat.touchDetector()->enabled());
        EXPECT_EQ(character.GetCaptor(), &seat);
        // The logical animation is SIT_DOWN for all four kinds, the baby included, although the
        // baby's animator stays in "Idle". That is why the two are checked separately.
        EXPECT_EQ(character.characterAnimation()->actualAnimation(), CharacterAnimation::SIT_DOWN);
        EXPECT_EQ(own.view()->getComponent<Animator>()->currentStateName(), c.state);
        EXPECT_TRUE(shown(character.characterAnimation()->EyesSmile));
        EXPECT_FALSE(shown(character.characterAnimation()->EyesNormal));
        EXPECT_EQ(ownerOf(seat)->heard, std::vector<std::string>{"Captured:C"});
    }
}

TEST_F(SeatsTest, TheAdultPoseTurnsTheViewAndADogHidesItsTongueWhenItSits) {
    Character& father = makeCharacter(group(), "Father", CharacterType::Adult_Male, {0, 1, 0});
    Character& dog = makeCharacter(group(), "Dog", CharacterType::Dog, {4, 1, 0});
    CaptureCharacter& chair = makeSeat(group(), "Chair", {0, 1, 3});
    CaptureCharacter& bench = makeSeat(group(), "Bench", {4, 1, 3});
    settle();
    // The cast is unchecked and relies on the character having been made as a Dog. Holding a
    // reference lets the same field be read before and after the dog sits.
    auto& tongue = static_cast<DogAnimations*>(dog.characterAnimation())->Tonge;
    EXPECT_TRUE(tongue->activeSelf());
    ASSERT_TRUE(chair.OnDragEndedOverThis(*father.interactable()));
    ASSERT_TRUE(bench.OnDragEndedOverThis(*dog.interactable()));
    // The turn is on the view, not on the character's root, and is 10 degrees about y for an
    // adult.
    EXPECT_NEAR(father.interactable()->view()->transform().localEulerAngles().y, 10, 0.01f);
    EXPECT_FALSE(tongue->activeSelf());
}

TEST_F(SeatsTest, KindsTheSeatDoesNotTakeAndASecondCharacterGoToItsOwner) {
    Character& baby = makeCharacter(group(), "Baby", CharacterType::Baby, {0, 1, 0});
    Character& father = makeCharacter(group(), "Father", CharacterType::Adult_Male, {3, 1, 0});
    Character& mother = makeCharacter(group(), "Mother", CharacterType::Adult_Female, {6, 1, 0});
    Interactable& cup = makeWearable(group(), "Cup", {9, 2, 0}, {});
    CaptureCharacter& stool = makeSeat(group(), "Stool", {0, 1, 3}, CharacterType::Any_Adult);
    // The last argument leaves this seat without an owner, so nobody can answer for things it does
    // not capture.
    CaptureCharacter& bare = makeSeat(group(), "Bare", {6, 1, 3}, CharacterType::Any, false);
    settle();
    // The baby is no adult, so the seat asks its owner. The owner has not been told to take others
    // yet, and its refusal becomes the seat's answer.
    EXPECT_FALSE(stool.OnDragEndedOverThis(*baby.interactable()));
    EXPECT_EQ(baby.GetCaptor(), nullptr);
    ASSERT_TRUE(stool.OnDragEndedOverThis(*father.interactable()));
    // The mother is a kind the stool does take; she is turned away only because the father already
    // sits there.
    EXPECT_FALSE(stool.OnDragEndedOverThis(*mother.interactable()));
    ownerOf(stool)->takesOthers = true;
    // Now the same route ends in yes. The owner takes the cup, yet the cup is not captured: the
    // father stays the one sitting.
    EXPECT_TRUE(stool.OnDragEndedOverThis(cup));
    EXPECT_EQ(stool.characterCaptured(), father.interactable());
    EXPECT_EQ(ownerOf(stool)->heard,
              (std::vector<std::string>{"Other:Baby", "Captured:Father", "Other:Mother", "Other:Cup"}));
    // Without an owner the answer is no.
    EXPECT_FALSE(bare.OnDragEndedOverThis(cup));
}

TEST_F(SeatsTest, SeatsAreSilentForTheirFirstMomentOnly) {
    Character& father = makeCharacter(group(), "Father", CharacterType::Adult_Male, {0, 1, 0});
    Character& mother = makeCharacter(group(), "Mother", CharacterType::Adult_Female, {3, 1, 0});
    CaptureCharacter& first = makeSeat(group(), "First", {0, 1, 3});
    CaptureCharacter& later = makeSeat(group(), "Later", {3, 1, 3});
    // Two frames keep the world inside the seats' silent time, while settle() further down runs
    // past it. Both seats are made together, so only the time that has passed differs between the
    // two drops.
    rt.stepFrames(2);
    // Called for its side effect: it empties the list, so the next call reports only clips started
    // after this point.
    startedClipNames();
    ASSERT_TRUE(first.OnDragEndedOverThis(*father.interactable()));
    EXPECT_TRUE(startedClipNames().empty());
    settle();
    ASSERT_TRUE(later.OnDragEndedOverThis(*mother.interactable()));
    EXPECT_EQ(startedClipNames(), std::vector<std::string>{"captured"});
}

TEST_F(SeatsTest, WithNoEyeFlagTheCharacterKeepsItsEyes) {
    Character& father = makeCharacter(group(), "Father", CharacterType::Adult_Male, {0, 1, 0});
    CaptureCharacter& seat = makeSeat(group(), "Seat", {0, 1, 3});
    // The flags are set before the drop because the seat applies them when it captures.
    seat.characterEyesSmileVisible = false;
    seat.characterMouthVisible = false;
    settle();
    // The surprised eyes are put on first so that keeping them can be told apart from a reset to
    // the normal ones or a change to the smile.
    father.characterAnimation()->ShowEyesSurprise();
    ASSERT_TRUE(seat.OnDragEndedOverThis(*father.interactable()));
    EXPECT_TRUE(shown(father.characterAnimation()->EyesSurprise));
    EXPECT_FALSE(shown(father.characterAnimation()->Mouth));
}

TEST_F(SeatsTest, ASeatedCharacterHoldsNothingNewButTakesAHat) {
    Character& father = makeCharacter(group(), "Father", CharacterType::Adult_Male, {0, 1, 0});
    Interactable& toy = makeWearable(group(), "Toy", {3, 2, 0}, {});
    Interactable& hat = makeWearable(group(), "Hat", {4, 2, 0}, {.head = true, .hand = false});
    CaptureCharacter& seat = makeSeat(group(), "Seat", {0, 1, 3});
    settle();
    ASSERT_TRUE(seat.OnDragEndedOverThis(*father.interactable()));
    auto receiver = [&](const char* name) {
        return father.object().findChild(name)->getComponent<CharacterReceiver>();
    };
    // The hand refuses the toy and the head accepts the hat while the father sits, so sitting
    // blocks holding but not wearing.
    EXPECT_FALSE(receiver("LeftArmReceiver")->OnDragEndedOverThis(toy));
    EXPECT_TRUE(receiver("HeadReceiver")->OnDragEndedOverThis(hat));
    seat.ReleaseCapturedCharacter(nullptr);
    EXPECT_TRUE(father.CanCatchInteractables);
    // The same toy and the same receiver as before now give yes, which shows that the earlier
    // refusal came from sitting and not from the toy.
    EXPECT_TRUE(receiver("LeftArmReceiver")->OnDragEndedOverThis(toy));
}

TEST_F(SeatsTest, TakingAHatOffASeatedCharacterLeavesItInItsSeat) {
    Character& father = makeCharacter(group(), "Father", CharacterType::Adult_Male, {0, 1, -8});
    Interactable& hat = makeWearable(group(), "Hat", {3, 2, -8}, {.head = true, .hand = false});
    CaptureCharacter& seat = makeSeat(group(), "Seat", {0, 1, -6});
    settle();
    ASSERT_TRUE(seat.OnDragEndedOverThis(*father.interactable()));
    ASSERT_TRUE(father.object()
                    .findChild("HeadReceiver")
                    ->getComponent<CharacterReceiver>()
                    ->OnDragEndedOverThis(hat));
    father.HeadTouchDetector->setEnabled(true);
    PointerEventData press;
    // The drag event goes straight to the component, so this test does not depend on where the
    // finger would land.
    father.HeadTouchDetector->object().getComponent<ReleaseWearable>()->onPointerBeginDrag(press);
    EXPECT_EQ(father.GetHat(), nullptr);
    // Longer than the 31 frames after which a standing character has its own touch back in the
    // matching hat test, so a delayed switch-on would show up here.
    rt.stepFrames(40);
    // Its own touch stays off: only the seat lets it go.
    EXPECT_FALSE(father.interactable()->touchDetector()->enabled());
    EXPECT_EQ(father.GetCaptor(), &seat);
}

TEST_F(SeatsTest, DraggingFromTheSeatStandsTheCharacterUpUnderTheSameFinger) {
    Character& father = makeCharacter(group(), "Father", CharacterType::Adult_Male, {0, 1, 0});
    CaptureCharacter& seat = makeSeat(group(), "Seat", {0, 1, 3});
    settle();
    ASSERT_TRUE(seat.OnDragEndedOverThis(*father.interactable()));
    // The finger aims at the seat's detector, since the character's own is off while it sits.
    const Vec2 touchAt = onScreen(seat.touchDetector()->transform().position());
    // A tap without movement only reports to the owner; the press and move below is what frees the
    // character.
    finger.tap(touchAt);
    EXPECT_EQ(ownerOf(seat)->heard.back(), "Tap:Father");

    finger.press(touchAt);
    finger.moveBy(6, {-30, 10});
    Interactable& own = *father.interactable();
    // Checked before the finger lifts: the press that began on the seat has already become a drag
    // of the character.
    EXPECT_TRUE(own.dragAndDrop()->IsDragging);
    EXPECT_FALSE(seat.isSomeoneCaptured());
    EXPECT_EQ(father.GetCaptor(), nullptr);
    // The character was made inside the interactables group, but during the drag it hangs directly
    // under the room.
    EXPECT_EQ(own.object().parent(), &room->object());
    EXPECT_FALSE(own.rigidbody()->isKinematic);
    EXPECT_EQ(father.characterAnimation()->actualAnimation(), CharacterAnimation::IDLE);
    EXPECT_TRUE(shown(father.characterAnimation()->EyesNormal));
    EXPECT_FALSE(shown(father.characterAnimation()->Mouth));
    // An empty seat has its detector off again, so it catches no touches until the next capture.
    EXPECT_FALSE(seat.touchDetector()->enabled());
    finger.release();
    EXPECT_EQ(ownerOf(seat)->heard.back(), "Released:Father");
}

// A tap on someone seated goes to the seat's owner when it has one (the till), else the one
// sitting answers it with the squash and soft sound it gives standing.
TEST_F(SeatsTest, ATapOnSomeoneSeatedGoesToTheOwnerOrIsAnsweredByTheOneSitting) {
    sceneSound->OnTapSound = interactabletest::makeClip("tap");
    Character& father = makeCharacter(group(), "Father", CharacterType::Adult_Male, {-3, 1, 0});
    Character& mother = makeCharacter(group(), "Mother", CharacterType::Adult_Female, {3, 1, 0});
    // Both characters can answer a tap, so silence at the till means that the owner took the tap,
    // not that the father had no answer to give.
    for (Character* c : {&father, &mother})
        c->interactable()->touchDetector()->object().addComponent<TapAnswer>();
    CaptureCharacter& till = makeSeat(group(), "Till", {-3, 1, 3});
    CaptureCharacter& chair = makeSeat(group(), "Chair", {3, 1, 3}, CharacterType::Any, false);
    settle();
    ASSERT_TRUE(till.OnDragEndedOverThis(*father.interactable()));
    ASSERT_TRUE(chair.OnDragEndedOverThis(*mother.interactable()));
    rt.stepFrames(2);
    // Throws away the clips the two captures started, so that only sounds from the taps are
    // counted below.
    startedClipNames();

    finger.tap(onScreen(till.touchDetector()->transform().position()));
    EXPECT_EQ(ownerOf(till)->heard.back(), "Tap:Father");
    EXPECT_TRUE(startedClipNames().empty());

    finger.tap(onScreen(chair.touchDetector()->transform().position()));
    EXPECT_EQ(startedClipNames(), std::vector<std::string>{"tap"});
    float widest = 0;
    for (int f = 0; f < 20; ++f) {
        rt.stepFrames(1);
        // The squash moves over time, so the widest of 20 frames is kept; a single frame could
        // fall before or after the peak.
        widest = std::max(widest, mother.interactable()->view()->transform().localScale().x);
    }
    EXPECT_GT(widest, 1.05f);
}

}  // namespace
