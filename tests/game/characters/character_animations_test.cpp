/*
 * Runs characters of several kinds through their animations and checks the Animator state, which
 * eyes and mouth objects are shown, and the isBusy flag that blocks dragging. ShowAnimation() and
 * ShowThankYou() start a change and stepped frames carry it on. Each test therefore steps one
 * frame after creating its characters, and the timed ones then count frames at 60 to the second.
 */
#include <gtest/gtest.h>

#include "character_world.h"
#include "game/characters/dog_animations.h"
#include "game/interactables/interactable_drag_and_drop.h"

using namespace engine;
using namespace charactertest;

namespace {

class CharacterAnimationsTest : public CharacterWorld {
  protected:
    static const std::string& playing(Character& c) {
        return c.interactable()->view()->getComponent<Animator>()->currentStateName();
    }
    // False also for an empty or expired handle, so a part the character lacks counts as not
    // shown.
    static bool shown(const Weak<SceneObject>& o) { return o && o->activeSelf(); }
};

TEST_F(CharacterAnimationsTest, EachKindPlaysOnlyTheStatesItHas) {
    using A = CharacterAnimation;
    using K = CharacterType;
    struct Case {
        K kind;
        A animation;
        const char* state;  // after starting from "Idle"
    };
    // "Idle" as the expected state means that the kind does not play this animation and keeps its
    // current state. The same animation can differ by kind: WALK changes the state of an adult but
    // not of a baby or a dog.
    const Case cases[] = {
        {K::Adult_Male, A::SIT_DOWN, "SitDown"},
        {K::Adult_Male, A::WALK, "Walking"},
        {K::Adult_Male, A::THANKYOU, "Idle"},
        {K::Kid_Female, A::THANKYOU, "ThankYou"},
        {K::Kid_Female, A::ROCKER, "Rocker"},
        {K::Baby, A::WALK, "Idle"},
        {K::Baby, A::SIT_DOWN, "Idle"},
        {K::Baby, A::ROCKER, "Rocker"},
        {K::Dog, A::SIT_DOWN, "SitDown"},
        {K::Dog, A::EATING, "Idle"},
        {K::Dog, A::ROCKER, "Idle"},
        {K::Dog, A::WALK, "Idle"},
        {K::Dog, A::THANKYOU, "Idle"},
        {K::Dog, A::DRESS, "Idle"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        // A new character for each row, with its own name and 3 units from the last, so that no
        // row inherits the state of the one before.
        Character& character = makeCharacter(rt, "C" + std::to_string(n), c.kind, {n * 3.0f, 0, 0});
        ++n;
        rt.stepFrames(1);
        ASSERT_EQ(playing(character), "Idle");
        character.characterAnimation()->ShowAnimation(c.animation);
        EXPECT_EQ(playing(character), c.state);
        // Recorded, and the blink restarted, even where nothing is played.
        EXPECT_EQ(character.characterAnimation()->actualAnimation(), c.animation);
        rt.stepFrames(1);
        EXPECT_FALSE(character.interactable()->isBusy);
    }
}

TEST_F(CharacterAnimationsTest, TheNormalEyesBlinkEveryFewSeconds) {
    Character& father = makeCharacter(rt, "Father", CharacterType::Adult_Male, {});
    rt.stepFrames(1);
    Transform& eyes = father.characterAnimation()->EyesNormal->transform();
    int closedFrames = 0;
    for (int frame = 0; frame < 60 * 9; ++frame) {
        rt.stepFrames(1);
        if (eyes.localScale().y < 0.5f) ++closedFrames;
    }
    // Two to four seconds apart: at least two blinks in nine seconds, each a few frames long.
    EXPECT_GE(closedFrames, 2 * 3);
    // The upper bound allows five blinks of seven closed frames, 35 of the 540.
    EXPECT_LE(closedFrames, 5 * 7);
    // A new animation opens the eyes at once.
    while (eyes.localScale().y > 0.5f) rt.stepFrames(1);
    father.characterAnimation()->ShowAnimation(CharacterAnimation::IDLE);
    EXPECT_EQ(eyes.localScale().y, 1);
}

TEST_F(CharacterAnimationsTest, DressingAndThankingKeepTheCharacterOutOfReachUntilDone) {
    Character& kid = makeCharacter(rt, "Kid", CharacterType::Kid_Male, {});
    Character& father = makeCharacter(rt, "Father", CharacterType::Adult_Male, {3, 0, 0});
    rt.stepFrames(1);
    kid.characterAnimation()->ShowAnimation(CharacterAnimation::DRESS);
    father.characterAnimation()->ShowThankYou();
    EXPECT_TRUE(kid.interactable()->isBusy);
    EXPECT_TRUE(father.interactable()->isBusy);
    PointerEventData press;
    // A drag begun while isBusy is set must be turned down, so IsDragging stays false.
    kid.interactable()->dragAndDrop()->onPointerBeginDrag(press);
    EXPECT_FALSE(kid.interactable()->dragAndDrop()->IsDragging);
    // 40 frames are two thirds of a second: long enough for both poses to have started, too short
    // for them to end.
    rt.stepFrames(40);
    EXPECT_EQ(playing(kid), "Dress");
    // Grown-ups have no thank-you of their own, but the till's thank-you plays it anyway.
    EXPECT_EQ(playing(father), "ThankYou");
    EXPECT_TRUE(shown(father.characterAnimation()->EyesSmile));
    // The dressing waits as long as the pose that was playing (one second) and a little more.
    rt.stepFrames(60 * 2);
    EXPECT_FALSE(kid.interactable()->isBusy);
    EXPECT_FALSE(father.interactable()->isBusy);
    EXPECT_EQ(playing(kid), "Idle");
    EXPECT_EQ(father.characterAnimation()->actualAnimation(), CharacterAnimation::IDLE);
    EXPECT_TRUE(shown(father.characterAnimation()->EyesNormal));
}

TEST_F(CharacterAnimationsTest, EatingChewsWithTheMouthAndAMouthlessCharacterDoesNothing) {
    Character& son = makeCharacter(rt, "Son", CharacterType::Kid_Male, {});
    Character& mute = makeCharacter(rt, "Mute", CharacterType::Kid_Male, {3, 0, 0}, {.withMouth = false});
    rt.stepFrames(1);
    son.characterAnimation()->ShowAnimation(CharacterAnimation::EATING);
    mute.characterAnimation()->ShowAnimation(CharacterAnimation::EATING);
    // Without a mouth the call leaves the eyes as they were, and SetMouthVisible(true) has nothing
    // to switch on.
    EXPECT_FALSE(shown(mute.characterAnimation()->EyesSmile));
    mute.characterAnimation()->SetMouthVisible(true);
    EXPECT_FALSE(mute.characterAnimation()->isMouthActive());
    int mouthChanges = 0;
    bool wasOpen = false;
    for (int frame = 0; frame < 100; ++frame) {
        rt.stepFrames(1);
        bool open = shown(son.characterAnimation()->Mouth);
        // Openings and closings both count, so 8 is four chews, and the even number means that the
        // mouth ends closed.
        mouthChanges += open != wasOpen;
        wasOpen = open;
    }
    EXPECT_EQ(mouthChanges, 8);
    EXPECT_TRUE(shown(son.characterAnimation()->EyesNormal));
    EXPECT_EQ(playing(son), "Idle");
}

TEST_F(CharacterAnimationsTest, ACharacterSwitchedOffAndOnComesBackWithTheSameFaceAndPose) {
    // Parented to the room's object, not created directly in rt, so that leaving and entering the
    // room switches the character off and on.
    Character& father = makeCharacter(room->object(), "Father", CharacterType::Adult_Male, {});
    rt.stepFrames(1);
    CharacterAnimationsBase& face = *father.characterAnimation();
    // Pose, eyes and mouth are moved away from their starting values, so a reset on the way back
    // would show up in the checks below.
    face.ShowAnimation(CharacterAnimation::SIT_DOWN);
    face.ShowEyesSurprise();
    face.SetMouthVisible(true);
    room->OnRoomExited();
    rt.stepFrames(1);
    room->OnRoomEntered(true);
    rt.stepFrames(1);
    EXPECT_TRUE(shown(face.EyesSurprise));
    EXPECT_FALSE(shown(face.EyesNormal));
    EXPECT_TRUE(shown(face.Mouth));
    EXPECT_EQ(playing(father), "SitDown");
}

}  // namespace
