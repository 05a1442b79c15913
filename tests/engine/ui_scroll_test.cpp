/*
 * Drags, sets and resizes the content of a ScrollRect and checks both the 0 to 1 scroll position
 * and where the content lands on screen. list() builds the masked view with its content and leaves
 * the content's RectTransform in contentRect for the tests to read. Screen y grows upwards, so
 * vertical content starts with its top edge at 640 and moves up as the position goes from 0 to 1.
 */
#include "ui_fixture.h"

using namespace engine;
using engine::testing::expectRectNear;

namespace {

// A 200 x 200 view at the screen centre (x 860..1060, y 440..640) over a longer content.
class UiScrollTest : public engine::testing::UiTest {
  protected:
    ScrollRect& list(ScrollRect::Axis axis, Vec2 contentSize) {
        SceneObject& view = element("View", {200, 200});
        view.addComponent<RectMask>();
        bool vertical = axis == ScrollRect::Axis::Vertical;
        // Starts at the top (vertical) or the left (horizontal) of the view.
        Vec2 start = vertical ? Vec2{0.5f, 1} : Vec2{0, 0.5f};
        contentRect = element(view, "Content", contentSize, {}, start, start).getComponent<RectTransform>();
        auto& scroll = view.addComponent<ScrollRect>();
        scroll.axis = axis;
        scroll.content = contentRect;
        return scroll;
    }
    // Null until list() runs, so a test calls list() before reading it.
    RectTransform* contentRect = nullptr;
};

TEST_F(UiScrollTest, VerticalDragMovesTheContentWithinItsLimits) {
    ScrollRect& scroll = list(ScrollRect::Axis::Vertical, {200, 600});
    EXPECT_EQ(scroll.scrollPosition(), 0);

    // The travel is content minus view, 600 - 200 = 400, so 100 up gives 100 / 400 = 0.25 and
    // lifts the bottom edge from 40 to 140.
    scroll.drag({30, 100});  // the sideways part is ignored
    EXPECT_NEAR(scroll.scrollPosition(), 0.25f, 1e-5f);
    expectRectNear(contentRect->screenRect(), {860, 140, 200, 600});

    scroll.drag({0, 1000});
    EXPECT_NEAR(scroll.scrollPosition(), 1, 1e-5f);
    expectRectNear(contentRect->screenRect(), {860, 440, 200, 600});

    scroll.drag({0, -5000});
    EXPECT_NEAR(scroll.scrollPosition(), 0, 1e-5f);
    expectRectNear(contentRect->screenRect(), {860, 40, 200, 600});
}

TEST_F(UiScrollTest, DragIsInScreenPixelsWhateverTheCanvasScale) {
    setScreen(3840, 2160);
    ScrollRect& scroll = list(ScrollRect::Axis::Vertical, {200, 600});
    scroll.drag({0, 200});  // 100 reference pixels
    EXPECT_NEAR(scroll.scrollPosition(), 0.25f, 1e-5f);
}

TEST_F(UiScrollTest, ShortContentStaysAtTheStart) {
    ScrollRect& scroll = list(ScrollRect::Axis::Vertical, {200, 100});
    scroll.drag({0, 50});
    EXPECT_EQ(scroll.scrollPosition(), 0);
    expectRectNear(contentRect->screenRect(), {860, 540, 200, 100});
}

TEST_F(UiScrollTest, HorizontalListScrollsLeftToRight) {
    ScrollRect& scroll = list(ScrollRect::Axis::Horizontal, {600, 200});
    scroll.drag({-100, 40});
    EXPECT_NEAR(scroll.scrollPosition(), 0.25f, 1e-5f);
    scroll.setScrollPosition(1);
    expectRectNear(contentRect->screenRect(), {460, 440, 600, 200});
    scroll.setScrollPosition(2);  // clamped
    expectRectNear(contentRect->screenRect(), {460, 440, 600, 200});
}

TEST_F(UiScrollTest, ContentResizedSmallerIsBroughtBack) {
    ScrollRect& scroll = list(ScrollRect::Axis::Vertical, {200, 600});
    scroll.setScrollPosition(1);
    // The content hangs from its top edge, now at 1040, so at 300 high it would span 740 to 1040
    // and leave the view empty until clampContent() lowers it.
    contentRect->sizeDelta.y = 300;
    scroll.clampContent();
    expectRectNear(contentRect->screenRect(), {860, 440, 200, 300});
}

TEST_F(UiScrollTest, WithoutContentNothingHappens) {
    SceneObject& view = element("View", {200, 200});
    auto& scroll = view.addComponent<ScrollRect>();
    scroll.drag({0, 100});
    scroll.setScrollPosition(0.5f);
    EXPECT_EQ(scroll.scrollPosition(), 0);
}

}  // namespace
