/*
 * Moves things across the screen with a simulated finger, or calls the drag handlers directly, and
 * checks what the characters do in return: the voice they say, which receivers are on, what they
 * wear and where they stand. Each test builds its characters under the room's interactables group
 * and steps a frame before touching them. World positions are turned into screen points first,
 * because the finger works in screen coordinates while the objects are placed in world units.
 */
#include <gtest/gtest.h>

#include "character_world.h"
#include "engine/platform/platform.h"
#include "game/interactables/interactable_drag_and_drop.h"

using namespace engine;
using namespace charactertest;

namespace {

class CharacterDragTest : public CharacterWorld {
  protected:
    SceneObject& group() { return *room->interactablesGroup(); }
};

// Each row pairs a kind with a pointer to the SceneSound member it should play. All six members
// are filled with differently named clips before the first pick-up, so a character that reads the
// wrong member shows up as a wrong name and not as silence.
TEST_F(CharacterDragTest, PickingACharacterUpSaysTheVoiceOfItsKind) {
    struct Case {
        CharacterType kind;
        std::shared_ptr<const AudioClip> SceneSound::*voice;
        const char* clip;
    };
    const Case cases[] = {{CharacterType::Adult_Male, &SceneSound::FatherPickup, "father"},
                          {CharacterType::Adult_Female, &SceneSound::MotherPickup, "mother"},
                          {CharacterType::Kid_Male, &SceneSound::SonPickup, "son"},
                          {CharacterType::Kid_Female, &SceneSound::DaughterPickup, "daughter"},
                          {CharacterType::Baby, &SceneSound::BabyPickup, "baby"},
                          {CharacterType::Dog, &SceneSound::CatPickup, "dog"}};
    for (const Case& c : cases) sceneSound->*c.voice = interactabletest::makeClip(c.clip);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        Character& character = makeCharacter(group(), c.clip, c.kind, {0, 1, 0});
        rt.stepFrames(1);
        // The result is dropped on purpose: clips started while the character was being set up
        // must not count in the exact comparison below.
        startedClipNames();
        PointerEventData press;
        character.interactable()->dragAndDrop()->onPointerBeginDrag(press);
        EXPECT_EQ(startedClipNames(), std::vector<std::string>{c.clip});
        // The drag is ended before the character is destroyed, so the next kind starts at the same
        // spot with nothing held.
        character.interactable()->dragAndDrop()->CancelDrag();
        character.object().destroy();
        rt.stepFrames(1);
    }
}

TEST_F(CharacterDragTest, NothingLandsOnACharacterInTheChildsHandAndAHatCarriedToAHeadIsWorn) {
    // Inside the box that carried things stay in, in front of the camera.
    Character& father = makeCharacter(group(), "Father", CharacterType::Adult_Male, {0, 1, -8});
    Interactable& hat = makeWearable(group(), "Hat", {-2, 1.5f, -8}, {.head = true, .hand = false});
    Interactable& toy = makeWearable(group(), "Toy", {2, 1.5f, -8}, {});
    rt.stepFrames(1);
    ASSERT_TRUE(father.object().findChild("LeftArmReceiver")->getComponent<Collider>()->enabled());
    // Give the father a toy, then pick him up: his receivers go off and the toy's touch with them.
    father.OnDragInteractable(toy, CharacterBodyPart::LeftArm);
    finger.press(onScreen(father.transform().position()));
    // Three moves of 10 make 30 across the screen, enough to count as a drag. The checks that
    // follow run while the finger is still down.
    finger.moveBy(3, {10, 0});
    EXPECT_TRUE(father.interactable()->dragAndDrop()->IsDragging);
    EXPECT_FALSE(father.HeadReceiver->enabled());
    EXPECT_FALSE(father.LeftHandTouchDetector->enabled());
    finger.release();
    EXPECT_TRUE(father.HeadReceiver->enabled());
    EXPECT_TRUE(father.LeftHandTouchDetector->enabled());
    // The head's position is read only after these frames, so the aim is taken from where the
    // father ends up and not from where he was let go.
    rt.stepFrames(30);

    // The hat rides above the fingertip: aim the finger a little below the head receiver.
    const Vec3 head = father.HeadReceiver->transform().position();
    const Vec2 target = onScreen(head) - Vec2{0, 0.06f * screen().height};
    finger.press(onScreen(hat.transform().position()));
    // A tenth of the way per move, so the ten moves below end on the target.
    const Vec2 step = (target - onScreen(hat.transform().position())) * 0.1f;
    finger.moveBy(10, step);
    rt.stepFrames(20);
    // Receivers are looked for as the finger moves.
    finger.moveBy(2, {1, 0});
    finger.release();
    EXPECT_EQ(father.GetHat(), hat.wearable());
    EXPECT_EQ(hat.object().parent(), father.HeadPivot.get());
}

TEST_F(CharacterDragTest, ThingsCarriedThroughACharacterDoNotShoveIt) {
    struct Case {
        const char* carried;
        bool character;
    };
    for (const Case& c : {Case{"a toy", false}, Case{"another character", true}}) {
        SCOPED_TRACE(c.carried);
        // As deep as carried things go.
        Character& father = makeCharacter(group(), "Father", CharacterType::Adult_Male, {0, 1, -6});
        Interactable& carried =
            c.character ? *makeCharacter(group(), "Son", CharacterType::Kid_Male, {-3, 1, -6}).interactable()
                        : makeWearable(group(), "Toy", {-3, 1, -6}, {});
        rt.stepFrames(1);
        // Taken before the finger goes down, as the reference for the final check: the whole trip
        // may shift him by less than 0.01.
        const Vec3 stands = father.transform().position();
        // Remembered before the press, because the layer must be back to this value after the
        // release, whatever it is during the carry.
        const int restingLayer = carried.surfaceCollider()->object().layer();
        // Across his body and back, at the height of his middle; what is carried rides above the
        // fingertip.
        const Vec2 lift{0, 0.06f * screen().height};
        const Vec2 from = onScreen(carried.transform().position());
        finger.press(from);
        // Five moves of a fifth each. The carried thing already stands about 3 to the left of him,
        // so this leg mostly lowers the finger by the lift.
        finger.moveBy(5, (onScreen(stands + Vec3{-3, 0, 0}) - lift - from) * 0.2f);
        rt.stepFrames(10);
        const Vec2 across = onScreen(stands + Vec3{3, 0, 0}) - onScreen(stands + Vec3{-3, 0, 0});
        // Twenty moves of a twentieth cover the six world units from his left to his right, and
        // the next twenty take the same way back.
        finger.moveBy(20, across * 0.05f);
        rt.stepFrames(10);
        finger.moveBy(20, across * -0.05f);
        finger.release();
        rt.stepFrames(30);
        EXPECT_LT((father.transform().position() - stands).length(), 0.01f);
        EXPECT_EQ(carried.surfaceCollider()->object().layer(), restingLayer);
        carried.object().destroy();
        father.object().destroy();
        rt.stepFrames(1);
    }
}

}  // namespace
