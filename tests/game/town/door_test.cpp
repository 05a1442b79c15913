/*
 * Drives the town's doors and room fronts through a real runtime, stepping frames and reading
 * transforms back. A hinged door is tapped and checked for its swing, its own collider's shape,
 * the detector behind it and the listener beside it. Sliding panels are checked as a pair that
 * refer to each other, and a room front is walked through entering and leaving.
 */
#include "game/town/door.h"

#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "game/town/room_controller.h"

using namespace engine;

namespace {

class Listener : public Component, public IDoorEvents {
    SUNNY_COMPONENT(Listener)
  public:
    std::vector<bool> heard;
    void OnDoorChanged(bool open) override { heard.push_back(open); }
};

class DoorTest : public ::testing::Test {
  protected:
    DoorTest() {
        SceneObject& fridge = rt.createObject("Fridge");
        leaf = &fridge.createChild("Leaf");
        SceneObject& collider = fridge.createChild("Collider");
        shelf = &fridge.createChild("ShelfDetector");
        door = &collider.addComponent<Door>();
        door->DoorTransform = leaf;
        door->DetectorsActivatedWhenOpened = {shelf};
        door->ColliderPositionOpen = {1, 0, 0};
        door->ColliderScaleOpen = {0.5f, 1, 1};
        listener = &collider.addComponent<Listener>();
        // The first frame lets the door start, which is when the shelf behind it gets switched
        // off.
        rt.stepFrames(1);
    }
    Runtime rt;
    SceneObject* leaf = nullptr;
    SceneObject* shelf = nullptr;
    Door* door = nullptr;
    Listener* listener = nullptr;
};

TEST_F(DoorTest, StartsClosedWithWhatIsBehindItSwitchedOff) {
    EXPECT_FALSE(shelf->activeSelf());
    EXPECT_EQ(door->transform().localPosition(), Vec3{});
}

TEST_F(DoorTest, ATapOpensItAndTellsItsListener) {
    door->OnTap();
    EXPECT_TRUE(door->GetIfDoorOpen());
    EXPECT_TRUE(shelf->activeSelf());
    // The collider's new place and size are there at once; only the leaf needs frames to turn.
    EXPECT_EQ(door->transform().localPosition(), (Vec3{1, 0, 0}));
    EXPECT_EQ(door->transform().localScale(), (Vec3{0.5f, 1, 1}));
    rt.stepFrames(31);
    EXPECT_NEAR(leaf->transform().localEulerAngles().y, 90, 0.01f);
    EXPECT_EQ(listener->heard, std::vector<bool>{true});
}

// Ten frames leave the leaf between 10 and 90 degrees. The next tap has to turn it back from that
// angle, so one frame later it is below `partway` instead of jumping to either end.
TEST_F(DoorTest, ASecondTapWhileOpeningClosesFromWhereItIs) {
    door->OnTap();
    rt.stepFrames(10);
    float partway = leaf->transform().localEulerAngles().y;
    EXPECT_GT(partway, 10);
    door->OnTap();
    rt.stepFrames(1);
    EXPECT_LT(leaf->transform().localEulerAngles().y, partway);
    rt.stepFrames(20);
    EXPECT_NEAR(leaf->transform().localEulerAngles().y, 0, 0.01f);
    // Checked only after the leaf is shut, 21 frames after the closing tap.
    EXPECT_FALSE(shelf->activeSelf());
    EXPECT_EQ(listener->heard, (std::vector<bool>{true, false}));
}

TEST(SlidingDoorTest, BehindAPanelIsOpenOnlyWhileTheOtherIsShut) {
    Runtime rt;
    auto& left = rt.createObject("Left").addComponent<SlidingDoor>();
    auto& right = rt.createObject("Right").addComponent<SlidingDoor>();
    left.otherDoor = &right;
    right.otherDoor = &left;
    // A side counts as open when its own panel is open and the other is not: with both open, each
    // panel covers the other's gap and neither side counts.
    struct Case {
        bool leftOpen, rightOpen, leftCounts, rightCounts;
    };
    const Case cases[] = {{false, false, false, false},
                          {true, false, true, false},
                          {false, true, false, true},
                          {true, true, false, false}};
    for (const Case& c : cases) {
        // The flags are set directly, so no tap or animation plays a part in the answer.
        left.isDoorOpen = c.leftOpen;
        right.isDoorOpen = c.rightOpen;
        EXPECT_EQ(left.GetIfDoorOpen(), c.leftCounts);
        EXPECT_EQ(right.GetIfDoorOpen(), c.rightCounts);
    }
}

TEST(RoomControllerTest, GoingInLiftsTheFacadeAndSwingsTheDoorsThenOutBringsThemBack) {
    Runtime rt;
    SceneObject& front = rt.createObject("Front");
    SceneObject& facade = front.createChild("Facade");
    SceneObject& doorL = front.createChild("DoorL");
    SceneObject& doorR = front.createChild("DoorR");
    auto& room = front.addComponent<RoomController>();
    room.facadeGroup = &facade;
    room.doors = {&doorL, &doorR};
    room.closeDoorsAfterEntered = true;
    room.OnRoomEntered(true);
    EXPECT_EQ(facade.transform().localPosition(), (Vec3{0, 0, 7.5f}));

    room.OnChangeDepth(1);
    rt.stepFrames(30);  // the doors are open, the facade waits its half second
    // Angles read back from 0 to 360, so a swing of -115 shows as 245.
    EXPECT_NEAR(doorL.transform().localEulerAngles().y, 360 - 115, 0.01f);
    EXPECT_NEAR(doorR.transform().localEulerAngles().y, 115, 0.01f);
    EXPECT_NEAR(facade.transform().localPosition().y, 0, 1e-4f);
    // That makes 61 frames: half a second of waiting, then the lift to 4.7.
    rt.stepFrames(31);
    EXPECT_NEAR(facade.transform().localPosition().y, 4.7f, 1e-4f);
    rt.stepFrames(30);  // closed again behind the camera
    EXPECT_NEAR(doorR.transform().localEulerAngles().y, 0, 0.01f);

    room.OnChangeDepth(0);
    // Leaving starts from the raised height; the facade comes down over the following frames, not
    // in the call.
    EXPECT_FLOAT_EQ(facade.transform().localPosition().y, 4.7f);
    rt.stepFrames(31);
    EXPECT_NEAR(facade.transform().localPosition().y, 0, 1e-4f);
}

}  // namespace
