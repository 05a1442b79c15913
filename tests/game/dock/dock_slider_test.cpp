/*
 * Checks the sliding of the dock between closed, at height 0, and open, at height 0.83, by taps,
 * by dragging the handle and by direct calls. The drag helpers build pointer events and hand them
 * straight to the slider, so a drag can be stopped at an exact height and inspected before its
 * release. Sounds are compared through startedClipNames, which empties its list when read, so a
 * test clears it before the action it wants to hear.
 */
#include <gtest/gtest.h>

#include "dock_world.h"

using namespace engine;
using namespace docktest;

namespace {

class DockSliderTest : public DockWorld {
  protected:
    void SetUp() override {
        addCharacters(2);
        start();
        // Drops the clips started during setup, so each test begins with an empty list.
        startedClipNames();
    }
    float dockHeight() const { return slide->transform().localPosition().y; }
    // Pointer data for a drag of the handle pressed where it rests now, `dy` world units up.
    PointerEventData handleDrag(float dy) const {
        PointerEventData event = pointer(m_press, onScreen(m_pressWorld + Vec3{0, dy, 0}));
        // The slider gets the press as a world point as well as a screen position, and both have
        // to describe the same spot.
        event.pressHit.worldPosition = m_pressWorld;
        return event;
    }
    // Must run before the other two drag helpers, because it stores the press point from which
    // their heights are measured.
    void beginHandleDrag() {
        m_pressWorld = handle->transform().position();
        m_press = onScreen(m_pressWorld);
        PointerEventData event = handleDrag(0);
        slider->onPointerBeginDrag(event);
    }
    // The height counts from the press and not from the previous step, so a step of 0 means the
    // finger is back where it began.
    void dragHandleTo(float dy) {
        PointerEventData event = handleDrag(dy);
        slider->onPointerDrag(event);
    }
    void releaseHandle(float dy) {
        PointerEventData event = handleDrag(dy);
        slider->onPointerEndDrag(event);
    }

  private:
    Vec3 m_pressWorld;
    Vec2 m_press;
};

TEST_F(DockSliderTest, TapsOpenAndCloseWithTheirSoundsAndRepeatsDoNothing) {
    finger.tap(onScreen(handle->transform().position()));
    EXPECT_TRUE(slider->dockOpened);
    EXPECT_EQ(startedClipNames(), (std::vector<std::string>{"OpenWindow"}));
    // Opening an open dock must not play the sound again, and the same holds below for closing a
    // closed one.
    slider->OpenDock();
    EXPECT_TRUE(startedClipNames().empty());
    rt.stepSeconds(1);
    EXPECT_NEAR(dockHeight(), 0.83f, 1e-3f);

    finger.tap(onScreen(handle->transform().position()));
    EXPECT_FALSE(slider->dockOpened);
    EXPECT_EQ(startedClipNames(), (std::vector<std::string>{"ParentalGateWrongButton"}));
    slider->CloseDock(true);
    EXPECT_TRUE(startedClipNames().empty());
    rt.stepSeconds(1);
    EXPECT_NEAR(dockHeight(), 0, 1e-3f);
    // The characters stay parked under their lowered views.
    for (const auto& weak : dock->activeButtons) {
        EXPECT_TRUE(weak->originalCharacter->isCharacterInDock);
        EXPECT_NEAR(weak->view()->localPosition().y, CharacterSelectionButton::hiddenVerticalPosition, 1e-3f);
    }
}

TEST_F(DockSliderTest, EveryMoveClosesTheDockWithoutASound) {
    slider->OpenDock();
    startedClipNames();
    street.ChangeDepth(1);
    EXPECT_FALSE(slider->dockOpened);
    std::vector<std::string> heard = startedClipNames();
    // Only the closing sound is counted, since the move may start other clips of its own.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "ParentalGateWrongButton"), 0);
}

struct HandleDragCase {
    const char* name;
    bool startOpen;
    std::vector<float> steps;  // finger heights, world units from the press
    // Tells a drag that changes the dock while the finger is still down from one that is decided
    // only on release.
    bool openBeforeRelease;
    bool openAfterRelease;
};

TEST_F(DockSliderTest, AHandleDragFollowsTheFingerAndSettlesOnRelease) {
    const std::vector<HandleDragCase> cases = {
        {"a little up opens", false, {0.3f}, false, true},
        {"back where it began stays closed", false, {0.3f, 0}, false, false},
        {"far past the top lets go at once", false, {0.6f, 1.2f}, true, true},
        {"a little down from open closes", true, {-0.2f}, true, false},
        {"far below the bottom lets go at once", true, {-1, -2, -2.9f}, false, false},
    };
    // All cases share one dock, so each ends by closing it silently, and the second of waiting at
    // the top of the next gives it time to settle.
    for (const HandleDragCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.startOpen) slider->OpenDock();
        rt.stepSeconds(1);
        startedClipNames();
        beginHandleDrag();
        for (float dy : c.steps) dragHandleTo(dy);
        EXPECT_EQ(slider->dockOpened, c.openBeforeRelease);
        // Released at the height of the last step, so the release adds no movement. Where the
        // handle had already let go, it must not change the outcome.
        releaseHandle(c.steps.back());
        EXPECT_EQ(slider->dockOpened, c.openAfterRelease);
        rt.stepSeconds(1);
        EXPECT_FALSE(slider->isDragging());
        EXPECT_NEAR(dockHeight(), c.openAfterRelease ? 0.83f : 0, 1e-3f);
        slider->CloseDock(false);
    }
}

TEST_F(DockSliderTest, TheHandleNarrowsPastTheTopAndFlattensPastTheBottom) {
    rt.stepSeconds(1);
    Transform& view = slider->dragger->transform();
    beginHandleDrag();
    dragHandleTo(1.0f);  // 0.17 past the top
    EXPECT_NEAR(dockHeight(), 0.83f, 1e-3f);
    // The width loses the full overshoot, 1 - 0.17, and the height gains half of it, 1 + 0.085.
    // That the width equals the open height of 0.83 is a coincidence.
    EXPECT_NEAR(view.localScale().x, 0.83f, 1e-3f);
    EXPECT_NEAR(view.localScale().y, 1.085f, 1e-3f);
    // Measured from the closed press, this is 0.8 below the bottom and half of it becomes squash:
    // the width grows to 1 + 0.4 and the height shrinks by half as much, to 0.8.
    dragHandleTo(-0.8f);  // 0.4 squash
    EXPECT_NEAR(dockHeight(), 0, 1e-3f);
    EXPECT_NEAR(view.localScale().x, 1.4f, 1e-3f);
    EXPECT_NEAR(view.localScale().y, 0.8f, 1e-3f);
}

TEST_F(DockSliderTest, TheIntroductionHoldsTheDockLowThenBringsItBackClosed) {
    slider->HideDockForIntroduction();
    // Checked without stepping a frame, so the dock has to be lowered at once and not by an
    // animation.
    EXPECT_NEAR(dockHeight(), -0.5f, 1e-4f);
    slider->ShowDockAfterIntroduction();
    // The dock still waits 0.4 seconds after being told to show, and 1.9 seconds after the call it
    // has to be back at its closed height.
    rt.stepSeconds(0.4);
    EXPECT_NEAR(dockHeight(), -0.5f, 1e-4f);
    rt.stepSeconds(1.5);
    EXPECT_NEAR(dockHeight(), 0, 1e-3f);
    EXPECT_FALSE(slider->dockOpened);
}

}  // namespace
