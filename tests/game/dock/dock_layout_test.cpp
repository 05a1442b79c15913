#include <gtest/gtest.h>

#include "dock_world.h"
#include "engine/platform/platform.h"
#include "game/characters/character_starting_conditions.h"
#include "game/town/play_volume.h"

using namespace engine;
using namespace docktest;

namespace {

class DockLayoutTest : public DockWorld {};

struct BoundsCase {
    int shown;
    float min, max;
};

TEST_F(DockLayoutTest, BoundsAndSnapsKeepTheRowOnWholeSlotsForOneToThirteenButtons) {
    const std::vector<BoundsCase> cases = {
        {1, 0, 0},         {2, 0, 0},         {3, 0, 0},         {4, 0, 0},        {5, 0, 0},
        {6, 0, 0.7f},      {7, -0.7f, 0.7f},  {8, -0.7f, 1.4f},  {9, -1.4f, 1.4f}, {10, -1.4f, 2.1f},
        {11, -2.1f, 2.1f}, {12, -2.1f, 2.8f}, {13, -2.8f, 2.8f},
    };
    for (int i = 0; i < 13; ++i) addButton(nullptr);
    start();
    for (const BoundsCase& c : cases) {
        SCOPED_TRACE(c.shown);
        dock->activeButtons.assign(dock->characterSelectionButtons.begin(),
                                   dock->characterSelectionButtons.begin() + c.shown);
        for (int i = 0; i < c.shown; ++i) dock->activeButtons[i]->positionInDock = i;
        dock->ReorderButtons(0, false);
        EXPECT_NEAR(dock->minScrollDist(), c.min, 1e-4f);
        EXPECT_NEAR(dock->maxScrollDist(), c.max, 1e-4f);
        // The first slot sits floor(n / 2) slots left of the centre.
        EXPECT_NEAR(dock->activeButtons[0]->transform().localPosition().x, -(c.shown / 2) * 0.7f, 1e-4f);
        if (c.shown < 6) {
            // A short row is centred and never scrolls, whatever step is asked.
            float centre = c.shown % 2 == 1 ? 0 : 0.35f;
            for (float step : {-3.0f, 0.0f, 2.0f}) {
                dock->SetCharactersGroupInPosition(step, false);
                EXPECT_NEAR(stripX(), centre, 1e-4f);
            }
            continue;
        }
        dock->SetCharactersGroupInPosition(99, false);
        EXPECT_NEAR(stripX(), c.max, 1e-4f);
        dock->SetCharactersGroupInPosition(-99, false);
        EXPECT_NEAR(stripX(), c.min, 1e-4f);
        setStripX(0.4f);
        dock->SetCharactersGroupInPosition(0, false);
        EXPECT_NEAR(stripX(), std::clamp(0.7f, c.min, c.max), 1e-4f);
    }
}

TEST_F(DockLayoutTest, HalfwaySnapsGoToTheEvenSlot) {
    struct Case {
        int shown;
        float from, to;
    };
    for (int i = 0; i < 8; ++i) addButton(nullptr);
    start();
    for (const Case& c : {Case{6, 0.35f, 0}, Case{8, 1.05f, 1.4f}, Case{8, -0.35f, 0}}) {
        SCOPED_TRACE(c.from);
        dock->activeButtons.assign(dock->characterSelectionButtons.begin(),
                                   dock->characterSelectionButtons.begin() + c.shown);
        setStripX(c.from);
        dock->SetCharactersGroupInPosition(0, false);
        EXPECT_NEAR(stripX(), c.to, 1e-4f);
    }
}

TEST_F(DockLayoutTest, OpeningWithSevenPushesTheOuterViewsOutAndShowsBothArrows) {
    addCharacters(7);
    start();
    slider->OpenDock();
    ASSERT_EQ(dock->activeButtons.size(), 7u);
    for (const auto& weak : dock->activeButtons) {
        CharacterSelectionButton& button = *weak;
        float slot = button.transform().localPosition().x;
        SCOPED_TRACE(slot);
        bool outside = std::abs(slot) > 1.7f;
        EXPECT_EQ(button.isVisibleOnScreen, !outside);
        EXPECT_NEAR(button.view()->localPosition().x, outside ? 3 * (slot > 0 ? 1 : -1) : 0, 1e-4f);
        EXPECT_TRUE(button.originalCharacter->isCharacterInDock);
        EXPECT_EQ(button.originalCharacter->object().parent(), &button.view()->object());
    }
    EXPECT_TRUE(leftArrow->activeSelf());
    EXPECT_TRUE(rightArrow->activeSelf());

    // Scrolled right to its end, the first buttons are all in the band and more lie to the right only.
    dock->SetCharactersGroupInPosition(5, true);
    rt.stepSeconds(1);
    EXPECT_FALSE(leftArrow->activeSelf());
    EXPECT_TRUE(rightArrow->activeSelf());
}

TEST_F(DockLayoutTest, OnlyCharactersAwayFromTheLocationGetAButtonAndAButtonWithoutOneStillLaysOut) {
    std::vector<Character*> cast = addCharacters(3);
    addButton(nullptr);
    room->OnCharacterJoined(*cast[1]);
    start();
    log::MemorySink logged;
    log::addSink(logged);
    slider->OpenDock();
    EXPECT_EQ(dock->activeButtons.size(), 3u);
    EXPECT_FALSE(cast[1]->selectionButton->object().activeSelf());
    EXPECT_FALSE(cast[1]->isCharacterInDock);
    EXPECT_EQ(positions(), (std::vector<int>{0, 1, 2}));
    log::removeSink(logged);
    std::vector<std::string> warnings;
    for (const auto& line : logged.drain())
        if (line.level == log::Level::Warning) warnings.push_back(line.text);
    EXPECT_EQ(warnings, (std::vector<std::string>{"Character Button doesn't have a Character reference"}));
}

// The street hides every location out of view before its first frame; a shopkeeper there must still
// be listed in its shop, wait on its button once the dock has taken it, and take its seat when its
// shop takes it back.
TEST_F(DockLayoutTest, ACharacterOfALocationHiddenBeforeItsFirstFrameStaysOnItsButton) {
    SceneObject& shop = rt.createObject("OtherShop");
    RoomController& otherShop = shop.addComponent<RoomController>();
    CaptureCharacter& stool = charactertest::makeSeat(shop, "Stool", {2, 0, 0});
    Character& grocer = charactertest::makeCharacter(
        shop, "Grocer", CharacterType::Adult_Male, {}, {}, [&](SceneObject& root) {
            auto& starting = root.addComponent<CharacterStartingConditions>();
            starting.startingRoom = &otherShop;
            starting.startingCaptor = &stool;
        });
    CharacterSelectionButton& button = addButton(&grocer);
    shop.setActive(false);
    start();
    EXPECT_TRUE(otherShop.CheckIfCharacterIsInRoom(grocer));
    slider->OpenDock();
    rt.stepFrames(3);
    EXPECT_TRUE(grocer.isCharacterInDock);
    EXPECT_EQ(grocer.transform().parent(), button.view());
    EXPECT_EQ(otherShop.RoomCharacters.size(), 1u);

    grocer.RestoreCharacterFromDock();
    EXPECT_EQ(grocer.GetCaptor(), &stool);
}

// The location a character stood in keeps an eye on what it held at its start; once the character
// is parked on its button it is no longer that location's to send home.
TEST_F(DockLayoutTest, AParkedCharacterStaysOnItsViewWhileItsOldLocationWatches) {
    SceneObject& shop = rt.createObject("OtherShop");
    shop.addComponent<RoomController>();
    PlayVolume& volume = shop.addComponent<PlayVolume>();
    volume.center = {0, 2, 0};
    volume.size = {10, 4, 10};
    Character& grocer = charactertest::makeCharacter(shop, "Grocer", CharacterType::Adult_Male, {3, 0.8f, 2});
    CharacterSelectionButton& button = addButton(&grocer);
    rt.stepSeconds(1);
    slider->OpenDock();
    rt.stepSeconds(1);
    EXPECT_EQ(grocer.transform().parent(), button.view());
    EXPECT_LT((grocer.transform().position() - button.view()->position()).length(), 1e-3f);
}

// A desktop window dragged to another shape: the dock moves to the new bottom edge and keeps its
// handle near the new right corner.
TEST_F(DockLayoutTest, AResizedScreenPutsTheDockOnItsNewBottomEdge) {
    const Screen saved = screen();
    start();
    const float narrowHalfWidth = dock->halfWidth();
    screen().width = saved.height * 21 / 9;
    rt.stepFrames(1);
    Vec3 corner = camera->viewportToWorldPoint({1, 0, CharacterSelectionDock::kAnchorDepth});
    EXPECT_LT((dock->bottomRightAnchor->transform().position() - corner).length(), 1e-3f);
    EXPECT_GT(dock->halfWidth(), narrowHalfWidth);
    EXPECT_NEAR(dock->dockButton->transform().localPosition().x, dock->halfWidth() - 0.5f, 1e-4f);
    EXPECT_NEAR(dock->bottomAnchor->transform().localPosition().y,
                dock->bottomRightAnchor->transform().localPosition().y, 1e-4f);
    screen() = saved;
}

}  // namespace
