/*
 * Drives the character dock with simulated fingers and checks when a drag pulls a character out,
 * scrolls the row or springs back. Most tests open the dock, wait a second for it to settle, then
 * send a finger through the input layer and read back the room, the buttons and the strip's x. Two
 * tests call the dock's drag handlers directly instead, so that each handler call can be measured
 * on its own. Distances are converted from world units to pixels through the camera, so the
 * expectations do not depend on the screen size.
 */
#include <gtest/gtest.h>

#include "dock_world.h"
#include "engine/input/input.h"
#include "game/interactables/interactable_drag_and_drop.h"

using namespace engine;
using namespace docktest;

namespace {

class DockGestureTest : public DockWorld {
  protected:
    // Creates the characters before start() and opens the dock after it, then lets a second pass
    // so that no opening animation is still moving a button when its screen position is read.
    std::vector<Character*> openWith(int count) {
        std::vector<Character*> cast = addCharacters(count);
        start();
        slider->OpenDock();
        rt.stepSeconds(1);
        return cast;
    }
    // Uses the button's own transform, not its view. The view is shifted when it is pulled or
    // pushed out of sight, while the button keeps its slot in the row.
    Vec2 onScreenOf(CharacterSelectionButton& button) const {
        return onScreen(button.transform().position());
    }
    // Pixels covering `units` world units sideways at the strip's depth.
    float pixelsFor(float units) const { return screenOfStrip({units, 0, 0}).x - screenOfStrip({}).x; }
};

struct PullCase {
    const char* name;
    float sidewaysUnits;  // drift before going up, and back
    // Kept as a whole number because the cases sit on either side of a strict limit: 100 stays,
    // 101 pulls.
    int upPixels;
    bool pulled;
};

class DockPullTest : public DockGestureTest, public ::testing::WithParamInterface<PullCase> {};

TEST_P(DockPullTest, AFingerUpMoreThanAHundredPixelsPullsUnlessItDriftedTooFarSidewaysFirst) {
    const PullCase& c = GetParam();
    std::vector<Character*> cast = openWith(5);
    Character& pulled = *cast[2];
    CharacterSelectionButton& button = *pulled.selectionButton;
    // Whole pixels, so a hundred up is exactly a hundred.
    Vec2 at = onScreenOf(button);
    finger.press({std::round(at.x), std::round(at.y)});
    if (c.sidewaysUnits > 0) {
        // The drift goes out and comes back, so the finger starts upwards from where it pressed.
        // That 1.2 units still blocks the pull, while 1.0 does not, shows that the drift counts
        // even after it has been undone.
        float px = pixelsFor(c.sidewaysUnits);
        finger.moveBy(10, {px / 10, 0});
        finger.moveBy(10, {-px / 10, 0});
    }
    // Integer division gives the steps of ten pixels and the next line adds the rest: 101 becomes
    // ten steps of 10 and one of 1. Together they land exactly on the wanted height.
    finger.moveBy(c.upPixels / 10, {0, 10});
    if (c.upPixels % 10) finger.moveBy(1, {0, static_cast<float>(c.upPixels % 10)});

    // Dock, room and button have to change together: a pulled character is in the room with its
    // button hidden, any other is still in the dock with its button showing.
    EXPECT_EQ(pulled.isCharacterInDock, !c.pulled);
    EXPECT_EQ(room->CheckIfCharacterIsInRoom(pulled), c.pulled);
    EXPECT_EQ(button.object().activeSelf(), !c.pulled);
    Interactable& own = *pulled.interactable();
    if (c.pulled) {
        // The same finger now carries the character, in the room and in front of the camera.
        EXPECT_EQ(own.object().parent(), &room->object());
        EXPECT_TRUE(own.touchDetector()->getComponent<InteractableDragAndDrop>()->IsDragging);
        EXPECT_FALSE(own.betweenInteractablesCollider()->enabled());
        float depth = own.transform().position().z - camera->transform().position().z;
        EXPECT_GE(depth, 5.7f - 1e-3f);
        EXPECT_LE(depth, 11.2f + 1e-3f);
        // The four remaining buttons are renumbered without a gap, even though the one taken out
        // stood in the middle.
        EXPECT_EQ(positions(), (std::vector<int>{0, 1, 2, 3}));
    } else {
        EXPECT_EQ(own.object().parent(), &button.view()->object());
    }
    finger.release();
    rt.stepSeconds(1);
    // Four left: an even row sits half a slot right; five stay centred.
    EXPECT_NEAR(stripX(), c.pulled ? 0.35f : 0, 1e-4f);
    if (!c.pulled) {
        EXPECT_NEAR(button.view()->localPosition().y, button.posY, 1e-3f);
    }
}

// The last argument turns each row's name into the test's suffix. GoogleTest accepts only letters,
// digits and underscores there, hence "1point2" for 1.2.
INSTANTIATE_TEST_SUITE_P(Pulls, DockPullTest,
                         ::testing::Values(PullCase{"Up100", 0, 100, false}, PullCase{"Up101", 0, 101, true},
                                           PullCase{"Drift1Up", 1.0f, 150, true},
                                           PullCase{"Drift1point2Up", 1.2f, 150, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DockGestureTest, AShortSwipeMovesOneSlotAndALongerDragOnlySnaps) {
    for (int i = 0; i < 8; ++i) addButton(nullptr);
    start();
    rt.stepSeconds(1);
    CharacterSelectionButton& middle = *dock->activeButtons[4];
    // Each swipe starts from a strip position set by hand and ends with a second of waiting, so
    // the value returned is where the strip came to rest after its snap.
    auto swipe = [&](float from, float pixels) {
        setStripX(from);
        finger.press(onScreenOf(middle));
        finger.moveBy(1, {pixels, 0});
        finger.release();
        rt.stepSeconds(1);
        return stripX();
    };
    for (float sign : {1.0f, -1.0f}) {
        SCOPED_TRACE(sign);
        // From a slot that leaves room for one more step that way.
        float from = sign > 0 ? 0 : 0.7f;
        float shortSwipe = swipe(from, 99 * sign);
        float longDrag = swipe(from, 100 * sign);
        // The small addition before fmod guards against rounding: a strip at 0.69999 would
        // otherwise leave a remainder of almost 0.7 instead of almost 0.
        EXPECT_NEAR(std::fmod(std::abs(longDrag) + 1e-4f, 0.7f), 0, 1e-3f);
        // Both drags start at the same place and differ by a single pixel, so the snap alone would
        // bring them to the same slot. The difference is therefore the extra step of a short
        // swipe, +0.7 to the right and -0.7 to the left.
        EXPECT_NEAR(shortSwipe - longDrag, 0.7f * sign, 1e-3f);
    }
}

// A strip position, a sideways finger move, and the share of that move the strip is expected to
// follow: 1 for all of it, 0.02 when it is already past an end and pushed further out.
struct BandCase {
    float from;
    float pixels;
    float factor;
};

TEST_F(DockGestureTest, TheStripFollowsTheFingerAndOnlyCreepsPastEitherEnd) {
    for (int i = 0; i < 6; ++i) addButton(nullptr);  // bounds [0, 0.7]
    start();
    CharacterSelectionButton& button = *dock->activeButtons[0];
    // World units that forty pixels cover, found by dividing by the pixels in one unit.
    float unitsPer40 = 40 / pixelsFor(1);
    for (const BandCase& c : {BandCase{0.8f, 40, 0.02f}, BandCase{0.8f, -40, 1}, BandCase{-0.1f, -40, 0.02f},
                              BandCase{-0.1f, 40, 1}, BandCase{0.3f, 40, 1}, BandCase{0.3f, -40, 1}}) {
        SCOPED_TRACE(c.from);
        SCOPED_TRACE(c.pixels);
        Vec2 press = onScreenOf(button);
        dock->OnDragBeginOnButton(pointer(press, press), button);
        // Set after the drag has begun, so the move is applied to this position. At 0.8, past the
        // end at 0.7, forty pixels right add only 2% of their length, while forty pixels left
        // count in full.
        setStripX(c.from);
        dock->OnDragOnButton(pointer(press, press + Vec2{c.pixels, 0}), button);
        EXPECT_NEAR(stripX(), c.from + c.factor * unitsPer40 * (c.pixels > 0 ? 1 : -1), 1e-3f);
    }
    // Short rows never scroll under the finger.
    dock->activeButtons.resize(5);
    setStripX(0);
    Vec2 press = onScreenOf(button);
    dock->OnDragBeginOnButton(pointer(press, press), button);
    dock->OnDragOnButton(pointer(press, press + Vec2{80, 0}), button);
    // Compared exactly, since even the 2% creep of a longer row would be a failure here.
    EXPECT_EQ(stripX(), 0);
}

TEST_F(DockGestureTest, PushingAViewDownIsStiffAndACancelledPullSpringsBack) {
    std::vector<Character*> cast = openWith(3);
    CharacterSelectionButton& button = *cast[0]->selectionButton;
    Transform& view = *button.view();
    Vec2 press = onScreenOf(button);
    float unitsPer30 = 30 / pixelsFor(1);
    dock->OnDragBeginOnButton(pointer(press, press), button);
    dock->OnDragOnButton(pointer(press, press + Vec2{0, -30}), button);
    // The first thirty pixels down start at rest and move the view by their full length.
    EXPECT_NEAR(view.localPosition().y, button.posY - unitsPer30, 1e-3f);
    // Once below its rest, further down only creeps.
    dock->OnDragOnButton(pointer(press, press + Vec2{0, -60}), button);
    // Another thirty pixels add only a tenth of their length, hence 1.1 and not 2 times the first
    // move.
    EXPECT_NEAR(view.localPosition().y, button.posY - 1.1f * unitsPer30, 1e-3f);
    // From 60 pixels below the press to 30 above it is a move of 90 upwards. At a tenth of its
    // length it could not bring the view back over its rest, so this also shows that the way up is
    // not stiff.
    dock->OnDragOnButton(pointer(press, press + Vec2{0, 30}), button);
    EXPECT_GT(view.localPosition().y, button.posY);
    // Let go at thirty pixels, well short of the hundred a pull needs, so the character stays and
    // the view returns to its rest height.
    dock->OnDragEndOnButton(pointer(press, press + Vec2{0, 30}), button);
    EXPECT_FALSE(dock->canPullCharacter());
    rt.stepSeconds(1);
    EXPECT_NEAR(view.localPosition().y, button.posY, 1e-3f);
    EXPECT_TRUE(cast[0]->isCharacterInDock);
}

// With many buttons their touch areas run on past the arrows, where their views are pushed out of
// sight: a finger there scrolls the row but brings out nobody.
TEST_F(DockGestureTest, AFingerOnAButtonPushedOutAtASideOnlyScrolls) {
    std::vector<Character*> cast = openWith(9);
    CharacterSelectionButton& hidden = *cast[8]->selectionButton;
    // The rest of the test means nothing unless the button is out of sight: as the last of nine it
    // sits four slots right of the centre, at 2.8.
    ASSERT_FALSE(hidden.isVisibleOnScreen);
    Vec2 at = onScreenOf(hidden);
    finger.press(at);
    // A rise of 150 pixels would pull out the character of a visible button.
    finger.moveBy(15, {0, 10});
    EXPECT_TRUE(cast[8]->isCharacterInDock);
    EXPECT_EQ(dock->activeButtons.size(), 9u);
    // Ten steps of 0.14 units carry the strip from 0 to -1.4, the left end for nine buttons, so
    // the snap on release has nothing left to correct.
    finger.moveBy(10, {-pixelsFor(0.14f), 0});
    finger.release();
    rt.stepSeconds(1);
    EXPECT_NEAR(stripX(), -1.4f, 1e-4f);
}

// Two fingers on two buttons at once: the dock follows the first, which brings its character out,
// and the second does nothing until it is lifted and pressed again.
TEST_F(DockGestureTest, WithTwoFingersOnTheRowTheFirstOneLeads) {
    std::vector<Character*> cast = openWith(5);
    Input& input = rt.service<Input>();
    const Vec2 first = onScreenOf(*cast[1]->selectionButton), second = onScreenOf(*cast[3]->selectionButton);
    input.pointerDown(1, first);
    // A frame between the two presses settles which finger came first.
    rt.stepFrames(1);
    input.pointerDown(2, second);
    rt.stepFrames(1);
    // Both fingers rise in the same frames, well past the hundred pixels of a pull, so only the
    // order of the presses can explain why one character leaves and the other stays.
    for (int up = 15; up <= 150; up += 15) {
        input.pointerMove(1, first + Vec2{0, static_cast<float>(up)});
        input.pointerMove(2, second + Vec2{0, static_cast<float>(up)});
        rt.stepFrames(1);
    }
    EXPECT_FALSE(cast[1]->isCharacterInDock);
    EXPECT_TRUE(cast[3]->isCharacterInDock);
    input.pointerUp(1, first);
    input.pointerUp(2, second);
    rt.stepSeconds(1);
    EXPECT_NEAR(cast[3]->selectionButton->view()->localPosition().y, cast[3]->selectionButton->posY, 1e-3f);

    // The position is read again because the row closed up when the first character left.
    finger.press(onScreenOf(*cast[3]->selectionButton));
    finger.moveBy(15, {0, 10});
    EXPECT_FALSE(cast[3]->isCharacterInDock);
}

}  // namespace
