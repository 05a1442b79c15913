/*
 * Checks how a character gets back into the dock: where its button is inserted, when the drop area
 * accepts it, and that it ends up in the dock or in the room but not in both. The fixture leaves
 * one of six characters in the room and opens the dock for the other five. Some tests call
 * AddCharacterToDock directly to look at the ordering, others go through the drop detector, which
 * also depends on the dock being open and on where a finger last let go.
 */
#include <gtest/gtest.h>

#include "dock_world.h"

using namespace engine;
using namespace docktest;

namespace {

// Five buttons shown on the open dock, slots at dock x -1.4 to 1.4; the sixth character
// stands in the shop.
class DockReturnTest : public DockWorld {
  protected:
    void SetUp() override {
        cast = addCharacters(6);
        // Has to come before the dock opens, because opening gives buttons only to characters that
        // are not in the room.
        room->OnCharacterJoined(*cast[5]);
        start();
        slider->OpenDock();
        rt.stepSeconds(1);
    }
    Character& returning() { return *cast[5]; }
    // Takes x in the dock's own space, the same scale as the slots, and converts it to a world
    // position in front of the dock.
    void placeAtDockX(Character& character, float x) {
        character.transform().setPosition(dock->transform().transformPoint({x, 0, 5.5f}));
    }
    std::vector<Character*> cast;
};

// A direction of 1 means coming from the left, -1 from the right and 0 from the front. The
// position is the expected index in activeButtons after the insertion.
struct ReturnCase {
    const char* name;
    int direction;
    float dockX;
    int position;
};

class DockReturnSideTest : public DockReturnTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(DockReturnSideTest, AReturnGoesInByTheSideItCameFrom) {
    const ReturnCase& c = GetParam();
    placeAtDockX(returning(), c.dockX);
    dock->AddCharacterToDock(returning(), c.direction);
    CharacterSelectionButton& button = *returning().selectionButton;
    ASSERT_EQ(dock->activeButtons.size(), 6u);
    // At x -0.35 the character is between the slots at -0.7 and 0, so it goes in at index 2 from
    // either side. Far out on the left it lands at 1, behind the first button, and from the front
    // it takes index 0 whatever its x.
    EXPECT_EQ(dock->activeButtons[c.position].get(), &button);
    EXPECT_EQ(positions(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(returning().isCharacterInDock);
    EXPECT_FALSE(room->CheckIfCharacterIsInRoom(returning()));
    // The view drops in from above and the button is placed at once while it lands.
    EXPECT_TRUE(button.isAnimating);
    // Six buttons start one slot further left than five, at -2.1. Index 2 is therefore expected at
    // -2.1 + 1.4 = -0.7.
    EXPECT_NEAR(button.transform().localPosition().x, -1.4f - 0.7f + c.position * 0.7f, 1e-4f);
    rt.stepSeconds(1);
    EXPECT_FALSE(button.isAnimating);
    EXPECT_NEAR(button.view()->localPosition().y, button.posY, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Sides, DockReturnSideTest,
                         ::testing::Values(ReturnCase{"LeftOfAllFromTheLeft", 1, -5, 1},
                                           ReturnCase{"BetweenFromTheLeft", 1, -0.35f, 2},
                                           ReturnCase{"RightOfAllFromTheRight", -1, 5, 5},
                                           ReturnCase{"BetweenFromTheRight", -1, -0.35f, 2},
                                           ReturnCase{"FromTheFront", 0, 0.9f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The return puts the last character at index 1, so the order really differs from the base order
// before the dock is closed and opened again.
TEST_F(DockReturnTest, OpeningAgainRestoresTheBaseOrder) {
    placeAtDockX(returning(), -5);
    dock->AddCharacterToDock(returning(), 1);
    slider->CloseDock(false);
    slider->OpenDock();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(dock->activeButtons[i]->originalCharacter.get(), cast[i]);
}

// With no button to land on, the character is taken out of the room while the row and its dock
// flag stay as they were.
TEST_F(DockReturnTest, ACharacterWithoutAButtonOnlyLeavesTheLocation) {
    Character& stranger =
        charactertest::makeCharacter(room->object(), "Stranger", CharacterType::Kid_Female, {});
    room->OnCharacterJoined(stranger);
    settle();
    dock->AddCharacterToDock(stranger, 1);
    EXPECT_FALSE(room->CheckIfCharacterIsInRoom(stranger));
    EXPECT_EQ(dock->activeButtons.size(), 5u);
    EXPECT_FALSE(stranger.isCharacterInDock);
}

TEST_F(DockReturnTest, TheDropAreaTakesOnlyCharactersAndOnlyWhileTheDockIsOpen) {
    Interactable& toy = interactabletest::makeInteractable(room->object(), "Toy", {0, 1, 0});
    // Called only to empty the list of started clips, so that the next check sees just the sounds
    // of the drop.
    startedClipNames();
    EXPECT_FALSE(detector->OnDragEndedOverThis(toy));
    EXPECT_TRUE(startedClipNames().empty());

    slider->CloseDock(false);
    // A refusal must leave no trace: the character is still in the room and no sound is played.
    EXPECT_FALSE(detector->OnDragEndedOverThis(*returning().interactable()));
    EXPECT_TRUE(room->CheckIfCharacterIsInRoom(returning()));
    EXPECT_TRUE(startedClipNames().empty());

    slider->OpenDock();
    // Leaves a finger release over the drop area, which the detector needs before it accepts a
    // drop. The call after it discards any sound the tap itself made.
    finger.tap(onScreen(detector->transform().position()));
    startedClipNames();
    EXPECT_TRUE(detector->OnDragEndedOverThis(*returning().interactable()));
    EXPECT_TRUE(returning().isCharacterInDock);
    EXPECT_EQ(startedClipNames(), (std::vector<std::string>{"CloseWindow"}));
}

TEST_F(DockReturnTest, ACharacterCarriedFromTheDockAndDroppedBackIsListedOnce) {
    // Pulled out at slot 2, dropped straight back.
    Character& pulled = *cast[2];
    CharacterSelectionButton& button = *pulled.selectionButton;
    Vec2 at = onScreen(button.transform().position());
    finger.press(at);
    finger.moveBy(15, {0, 10});
    ASSERT_FALSE(pulled.isCharacterInDock);
    dock->AddCharacterToDock(pulled, 0);
    // The repeated call is deliberate: a second return of a character already in the dock must not
    // list its button twice.
    dock->AddCharacterToDock(pulled, 0);
    EXPECT_EQ(dock->activeButtons.size(), 5u);
    EXPECT_EQ(positions(), (std::vector<int>{0, 1, 2, 3, 4}));
}

// The character hangs above the finger and its location holds it back from the screen's edge:
// only where a finger lets go tells a drop on the dock from one just above it, or from none.
TEST_F(DockReturnTest, OnlyAFingerLettingGoOverTheDropAreaPutsTheCharacterAway) {
    // A fixed size keeps the two taps clear of the edge. A height of 1.6 is beyond the whole
    // height of 1, while 2 across and 0.3 up lies well inside.
    detector->dropArea = {8, 1};
    // Cut short with no finger letting go, as when a trip along the street starts mid-drag.
    rt.stepFrames(1);
    EXPECT_FALSE(detector->OnDragEndedOverThis(*returning().interactable()));
    finger.tap(onScreen(detector->transform().transformPoint({0, 1.6f, 0})));
    // The character has not moved between this call and the accepted one below; only the place of
    // the last release differs.
    EXPECT_FALSE(detector->OnDragEndedOverThis(*returning().interactable()));
    EXPECT_TRUE(room->CheckIfCharacterIsInRoom(returning()));
    finger.tap(onScreen(detector->transform().transformPoint({2, 0.3f, 0})));
    EXPECT_TRUE(detector->OnDragEndedOverThis(*returning().interactable()));
    EXPECT_TRUE(returning().isCharacterInDock);
}

}  // namespace
