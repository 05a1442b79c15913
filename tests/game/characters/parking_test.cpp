/*
 * Checks how characters are put away under a selection bar button and brought back, and how rooms,
 * seats and starting conditions keep track of them. Parking saves the character's place, and its
 * seat if it had one, and switches off its physics and touch; OnRoomEntered(true) on a room that
 * lists the character undoes this. A character therefore has to join a room before an entry can
 * bring it back. The street's room lists and actualRoom are shared state that the tests change
 * directly.
 */
#include <gtest/gtest.h>

#include "character_world.h"
#include "game/characters/character_starting_conditions.h"
#include "game/town/room_controller.h"
#include "game/town/scene_controller.h"

using namespace engine;
using namespace charactertest;

namespace {

// Binds to the street, which the base class has set up by then because base constructors run
// first, and adds a button view to park characters under.
class ParkingTest : public CharacterWorld {
  protected:
    ParkingTest() : street(*SceneController::instance()) {
        button = &rt.createObject("Button").createChild("View");
    }
    // Another view of the grid, as the street lists it.
    RoomController& addRoom(const std::string& name, int number, int depth) {
        SceneObject& object = street.object().createChild(name);
        object.createChild("Interactables");
        auto& made = object.addComponent<RoomController>();
        made.RoomNumber = number;
        made.RoomDepth = depth;
        auto& rooms = depth == 0 ? street.outdoorRooms : street.indoorRooms;
        // A room's number is its index in the list for its depth. Growing the list leaves the
        // slots between empty: number 3 in a list of one gives four slots, with 1 and 2 null.
        if (static_cast<int>(rooms.size()) <= number) rooms.resize(number + 1);
        rooms[number] = &made;
        return made;
    }

    SceneController& street;
    SceneObject* button = nullptr;
};

TEST_F(ParkingTest, ParkingPutsTheCharacterAwayAndTwiceKeepsTheFirstSavedPlace) {
    Character& father = makeCharacter(room->object(), "Father", CharacterType::Adult_Male, {1, 1, 0.5f});
    settle();
    father.transform().setLocalEulerAngles({0, -90, 0});
    father.SetCharacterInSelectionBar(*button);
    Interactable& own = *father.interactable();
    EXPECT_TRUE(father.isCharacterInDock);
    EXPECT_EQ(own.object().parent(), button);
    EXPECT_EQ(own.transform().localPosition(), Vec3{});
    EXPECT_TRUE(own.rigidbody()->isKinematic);
    EXPECT_FALSE(own.surfaceCollider()->enabled());
    EXPECT_FALSE(own.touchDetector()->enabled());
    EXPECT_FALSE(father.HeadReceiver->enabled());
    // By now the character's local position is zero under the button. Saving it again would
    // overwrite (1, 1, 0.5) and lose the way back.
    father.SetCharacterInSelectionBar(*button);
    EXPECT_EQ(father.characterPosition, (Vec3{1, 1, 0.5f}));
    EXPECT_NEAR(father.characterRotation.y, 270, 0.01f);  // kept in 0..360
}

TEST_F(ParkingTest, AParkedCharacterComesBackWhereItWasWithGravityStillOff) {
    Character& father = makeCharacter(room->object(), "Father", CharacterType::Adult_Male, {});
    // Puts the father on the room's list, through which the later entry finds him.
    room->OnCharacterJoined(father);
    settle();
    // Differs from the place he was made at, so the return must use what parking saved. The scale
    // of 1.2 shows that size is restored too.
    father.transform().setLocalPosition({2, 1, 0});
    father.transform().setLocalScale({1.2f, 1.2f, 1.2f});
    // Not parked: nothing happens.
    father.RestoreCharacterFromDock();
    EXPECT_EQ(father.transform().localPosition(), (Vec3{2, 1, 0}));
    father.SetCharacterInSelectionBar(*button);
    room->OnRoomExited();
    room->OnRoomEntered(true);
    Interactable& own = *father.interactable();
    EXPECT_FALSE(father.isCharacterInDock);
    EXPECT_EQ(own.object().parent(), &room->object());
    EXPECT_EQ(own.transform().localPosition(), (Vec3{2, 1, 0}));
    EXPECT_EQ(own.transform().localScale(), (Vec3{1.2f, 1.2f, 1.2f}));
    EXPECT_FALSE(own.rigidbody()->isKinematic);
    // The body moves freely again but without gravity, so he stays at height 1 instead of
    // dropping.
    EXPECT_FALSE(own.rigidbody()->useGravity);
    EXPECT_TRUE(own.touchDetector()->enabled());
    EXPECT_TRUE(father.HeadReceiver->enabled());
}

TEST_F(ParkingTest, ACharacterParkedWhileSeatedComesBackIntoItsSeat) {
    Character& mother = makeCharacter(room->object(), "Mother", CharacterType::Adult_Female, {});
    room->OnCharacterJoined(mother);
    CaptureCharacter& seat = makeSeat(room->object(), "Seat", {0, 1, 3});
    settle();
    ASSERT_TRUE(seat.OnDragEndedOverThis(*mother.interactable()));
    mother.SetCharacterInSelectionBar(*button);
    // Parking frees the seat, so the character itself has to remember it until the room is entered
    // again. Once seated, oldCharacterCaptor is cleared, and a second entry does not seat her
    // twice.
    EXPECT_FALSE(seat.isSomeoneCaptured());
    EXPECT_EQ(mother.characterAnimation()->actualAnimation(), CharacterAnimation::IDLE);
    room->OnRoomEntered(true);
    EXPECT_EQ(mother.GetCaptor(), &seat);
    // The adult place of makeSeat, measured from the seat and not from the room.
    EXPECT_EQ(mother.transform().localPosition(), (Vec3{0, 0.5f, 0}));
    EXPECT_EQ(mother.characterAnimation()->actualAnimation(), CharacterAnimation::SIT_DOWN);
    EXPECT_EQ(mother.oldCharacterCaptor.get(), nullptr);
    // Seats only once: a later entry finds nobody parked.
    room->OnRoomEntered(true);
    EXPECT_EQ(ownerOf(seat)->heard,
              (std::vector<std::string>{"Captured:Mother", "Released:Mother", "Captured:Mother"}));
}

TEST_F(ParkingTest, RoomsKeepTheirListsAndTheParkSharesItsInsideWithItsOutside) {
    RoomController& parkOutside = addRoom("ParkOutside", 3, 0);
    RoomController& parkInside = addRoom("ParkInside", 3, 1);
    Character& son = makeCharacter(room->object(), "Son", CharacterType::Kid_Male, {});
    settle();
    // Joining moves the character under the room and writes the room's number and depth on him,
    // here 3 and 1.
    parkInside.OnCharacterJoined(son);
    EXPECT_EQ(son.object().parent(), &parkInside.object());
    EXPECT_EQ(son.ActualRoomNumber, 3);
    EXPECT_EQ(son.ActualDepthNumber, 1);
    EXPECT_FALSE(room->CheckIfCharacterIsInRoom(son));
    EXPECT_FALSE(parkOutside.CheckIfCharacterIsInRoom(son));
    // Nothing else changes between the two checks: once room 3 is the street's actual room, the
    // outside view also counts who is inside.
    street.actualRoom = 3;
    EXPECT_TRUE(parkOutside.CheckIfCharacterIsInRoom(son));

    // Entering the park from the street brings back who stands inside it too.
    son.SetCharacterInSelectionBar(*button);
    parkOutside.OnRoomEntered(true);
    EXPECT_FALSE(son.isCharacterInDock);
    parkInside.OnCharacterLeft(son);
    EXPECT_TRUE(parkInside.RoomCharacters.empty());
}

TEST_F(ParkingTest, MovingRoomsLeavesTheSeatAndTheOldList) {
    RoomController& cafe = addRoom("Cafe", 1, 0);
    Character& father = makeCharacter(room->object(), "Father", CharacterType::Adult_Male, {});
    CaptureCharacter& seat = makeSeat(room->object(), "Seat", {0, 1, 3});
    settle();
    // Without this the room's list would be empty from the start, and finding it empty after the
    // move would prove nothing.
    room->OnCharacterJoined(father);
    ASSERT_TRUE(seat.OnDragEndedOverThis(*father.interactable()));
    street.actualRoom = 1;
    // Number 1 at depth 0 is the cafe. This one call has to free the seat, leave the old list and
    // join the new one.
    father.MoveToNewRoom(1, 0);
    EXPECT_FALSE(seat.isSomeoneCaptured());
    EXPECT_TRUE(room->RoomCharacters.empty());
    EXPECT_TRUE(cafe.CheckIfCharacterIsInRoom(father));
    EXPECT_EQ(father.ActualRoomNumber, 1);
}

TEST_F(ParkingTest, StartingConditionsPlaceDressAndSeatTheCharacterSilently) {
    // A clip is set for being seated, so the empty list at the end shows that the sound was held
    // back and not merely missing.
    sceneSound->OnCharacterCaptured = interactabletest::makeClip("captured");
    CaptureCharacter& seat = makeSeat(room->object(), "Seat", {0, 1, 3});
    Interactable& hat = makeWearable(room->object(), "Hat", {2, 2, 0}, {.head = true, .hand = false});
    Interactable& pacifier = makeWearable(room->object(), "Pacifier", {3, 2, 0},
                                          {.hand = false, .body = true, .babyCanCatchIt = true});
    // Made on the runtime and not under the room, so being in the room has to come from
    // startingRoom. The conditions are filled in before the first frame, after which they must all
    // have been applied.
    Character& baby = makeCharacter(rt, "Baby", CharacterType::Baby, {}, {}, [&](SceneObject& root) {
        auto& start = root.addComponent<CharacterStartingConditions>();
        start.startingRoom = room;
        start.startingHeadWearable = &hat;
        start.startingBabyPacifier = &pacifier;
        start.startingCaptor = &seat;
        start.numHairColor = 3;
        start.numSkinColor = 2;
        start.numEyeColor = 1;
    });
    rt.stepFrames(1);
    EXPECT_TRUE(room->CheckIfCharacterIsInRoom(baby));
    EXPECT_EQ(baby.GetHat(), hat.wearable());
    EXPECT_EQ(baby.BodyInteractable.get(), pacifier.wearable());
    EXPECT_EQ(baby.GetCaptor(), &seat);
    EXPECT_EQ(baby.characterLook()->hairColorNum(), 3);
    EXPECT_EQ(baby.characterLook()->skinColor(), 2);
    EXPECT_EQ(baby.characterLook()->eyeColorNum(), 1);
    // No haircut number is set above, and it has to come out as 0.
    EXPECT_EQ(baby.characterLook()->hairNum(), 0);
    EXPECT_TRUE(startedClipNames().empty());
}

}  // namespace
