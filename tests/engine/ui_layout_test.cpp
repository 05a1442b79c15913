/*
 * Checks how the canvas scale and each element's anchors, pivot, offset and size turn into pixel
 * rects. The scale comes from the screen and a reference resolution. Rects are laid out in
 * reference units inside the parent's rect and multiplied by that scale, and a transform's own
 * move, scale and rotation come on top. Two table tests vary screen and anchors together, and the
 * others each isolate one rule, such as nesting or rotation.
 */
#include <cmath>

#include "ui_fixture.h"

using namespace engine;
using engine::testing::expectRectNear;

namespace {

class UiLayoutTest : public engine::testing::UiTest {};

struct ScaleCase {
    const char* name;
    int screenWidth, screenHeight;
    Vec2 reference;
    float match;
    float expected;
};

TEST_F(UiLayoutTest, ScaleFactorBlendsWidthAndHeightOnALogScale) {
    // The scale is the width ratio to the power 1 - match times the height ratio to the power
    // match. Portrait gives 0.5625 and 1.7778, whose halfway blend is exactly 1, where a plain
    // average would give about 1.17. A zero in the screen or reference size falls back to 1, which
    // avoids a division by zero or a canvas scaled to nothing.
    const ScaleCase cases[] = {
        {"same as reference", 1920, 1080, {1920, 1080}, 0.5f, 1},
        {"twice the reference", 3840, 2160, {1920, 1080}, 0.5f, 2},
        {"portrait, match width", 1080, 1920, {1920, 1080}, 0, 0.5625f},
        {"portrait, match height", 1080, 1920, {1920, 1080}, 1, 1920.0f / 1080},
        {"portrait, halfway", 1080, 1920, {1920, 1080}, 0.5f, 1},
        {"4:3 tablet, halfway", 2048, 1536, {1920, 1080}, 0.5f, std::sqrt(2048.0f / 1920 * 1536.0f / 1080)},
        {"empty screen", 0, 0, {1920, 1080}, 0.5f, 1},
        {"empty reference", 1920, 1080, {0, 1080}, 0.5f, 1},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        setScreen(c.screenWidth, c.screenHeight);
        canvas->referenceResolution = c.reference;
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4f);
    }
}

struct RectCase {
    const char* name;
    int screenWidth, screenHeight;
    Vec2 reference;
    float match;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    ScreenRect expected;
};

TEST_F(UiLayoutTest, AnchorsPivotAndSizeGivePixelRects) {
    // The tablet's blended scale, about 1.232, is kept as a formula so the expected rect carries
    // no rounding of its own.
    const float k = std::sqrt(2048.0f / 1920 * 1536.0f / 1080);
    // In the stretched bar case the scale is 0.5625 and the canvas is 1920 units wide. The bar is
    // 1920 - 40 = 1880 units, or 1057.5 pixels, and its 20 unit margin gives x 11.25. In the phone
    // case the scale is 2/3, so a sizeDelta of -100 leaves 50 units, 33.3 pixels, on each side.
    const RectCase cases[] = {
        {"centred",
         1920,
         1080,
         {1920, 1080},
         0.5f,
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {},
         {200, 100},
         {860, 490, 200, 100}},
        {"centred at twice the pixels",
         3840,
         2160,
         {1920, 1080},
         0.5f,
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {},
         {200, 100},
         {1720, 980, 400, 200}},
        {"moved off the anchor",
         1920,
         1080,
         {1920, 1080},
         0.5f,
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {100, -50},
         {200, 100},
         {960, 440, 200, 100}},
        {"portrait, top right corner",
         1080,
         1920,
         {1920, 1080},
         0.5f,
         {1, 1},
         {1, 1},
         {1, 1},
         {-20, -20},
         {100, 50},
         {960, 1850, 100, 50}},
        {"portrait, bottom bar stretched across, match width",
         1080,
         1920,
         {1920, 1080},
         0,
         {0, 0},
         {1, 0},
         {.5f, 0},
         {0, 10},
         {-40, 200},
         {11.25f, 5.625f, 1057.5f, 112.5f}},
        {"phone, stretched with margins, match height",
         1280,
         720,
         {1920, 1080},
         1,
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {},
         {-100, -100},
         {100.0f / 3, 100.0f / 3, 3640.0f / 3, 1960.0f / 3}},
        {"4:3 tablet, bottom left",
         2048,
         1536,
         {1920, 1080},
         0.5f,
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 10},
         {100, 100},
         {10 * k, 10 * k, 100 * k, 100 * k}},
        {"small reference, pivot at the top",
         1920,
         1080,
         {960, 540},
         0.5f,
         {.5f, 1},
         {.5f, 1},
         {.5f, 1},
         {},
         {100, 40},
         {860, 1000, 200, 80}},
    };
    SceneObject& o = element("Panel", {});
    auto& rect = *o.getComponent<RectTransform>();
    // All cases share one panel, so each sets every layout field. Changes apply without any
    // rebuild call: screenRect reflects the new screen and anchors at once.
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.name);
        setScreen(c.screenWidth, c.screenHeight);
        canvas->referenceResolution = c.reference;
        canvas->matchWidthOrHeight = c.match;
        rect.anchorMin = c.anchorMin;
        rect.anchorMax = c.anchorMax;
        rect.pivot = c.pivot;
        rect.anchoredPosition = c.position;
        rect.sizeDelta = c.sizeDelta;
        expectRectNear(rect.screenRect(), c.expected);
    }
}

TEST_F(UiLayoutTest, ChildrenLayOutInsideTheirParentsRect) {
    SceneObject& panel = element("Panel", {400, 200}, {-100, 0});
    SceneObject& child = element(panel, "Child", {50, 50}, {10, 10}, {0, 0}, {0, 0});
    // The panel's bottom left corner is at 660, 440, and the child's zero anchor and pivot put its
    // own corner 10 units further in on both axes.
    expectRectNear(child.getComponent<RectTransform>()->screenRect(), {670, 450, 50, 50});
    // Stretching also drops the child's old offset and size, or the rect would not match the
    // panel's exactly.
    child.getComponent<RectTransform>()->stretchToParent();
    expectRectNear(child.getComponent<RectTransform>()->screenRect(), {660, 440, 400, 200});
}

TEST_F(UiLayoutTest, ScaleAndRotationApplyAroundThePivot) {
    // Pivot at the bottom left: a squash keeps that corner where it is.
    SceneObject& o = element(*canvasObject, "Button", {200, 100}, {}, {0.5f, 0.5f}, {0, 0});
    auto& rect = *o.getComponent<RectTransform>();
    o.transform().setLocalScale({0.5f, 0.5f, 1});
    // The anchor point is the screen centre and the pivot sits on it, so the corner stays at 960,
    // 540 while the sides halve.
    expectRectNear(rect.screenRect(), {960, 540, 100, 50});

    // The scale carries to children.
    SceneObject& child = element(o, "Label", {});
    child.getComponent<RectTransform>()->stretchToParent();
    expectRectNear(child.getComponent<RectTransform>()->screenRect(), {960, 540, 100, 50});

    // A quarter turn around a centred pivot swaps the box's sides and keeps its centre.
    o.transform().setLocalScale({1, 1, 1});
    rect.pivot = {0.5f, 0.5f};
    o.transform().setLocalEulerAngles({0, 0, 90});
    // With the pivot now in the middle, the 200 x 100 box is centred on 960, 540. Turned, it is
    // 100 wide and 200 high, and screenRect gives the upright box around it.
    expectRectNear(rect.screenRect(), {910, 440, 100, 200});
    EXPECT_NEAR(rect.screenCenter().x, 960, 1e-3f);
    EXPECT_NEAR(rect.screenCenter().y, 540, 1e-3f);
}

TEST_F(UiLayoutTest, TransformPositionAddsToTheAnchoredPosition) {
    SceneObject& o = element("Popup", {200, 100}, {100, 0});
    o.transform().setLocalPosition({0, 50, 0});
    // The anchored offset moves the centre to x 1060 and the local position lifts it by 50 to y
    // 590, so the rect starts at 960, 540. Neither value overwrites the other.
    expectRectNear(o.getComponent<RectTransform>()->screenRect(), {960, 540, 200, 100});
}

TEST_F(UiLayoutTest, CornersRunCounterClockwiseFromTheBottomLeft) {
    auto& rect = *element("Panel", {200, 100}).getComponent<RectTransform>();
    Vec2 corners[4];
    rect.worldCorners(corners);
    // The order matters to code that picks corners by index, so each corner is compared in place
    // and the index is printed on failure.
    const Vec2 expected[4] = {{860, 490}, {1060, 490}, {1060, 590}, {860, 590}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(corners[i].x, expected[i].x, 1e-3f) << i;
        EXPECT_NEAR(corners[i].y, expected[i].y, 1e-3f) << i;
    }
}

TEST_F(UiLayoutTest, ObjectsWithoutARectPassTheirParentsRectThrough) {
    SceneObject& panel = element("Panel", {400, 200});
    // This object gets no RectTransform, so the child below it stretches to the panel's rect, two
    // levels up.
    SceneObject& group = panel.createChild("Plain");
    SceneObject& child = element(group, "Child", {});
    child.getComponent<RectTransform>()->stretchToParent();
    expectRectNear(child.getComponent<RectTransform>()->screenRect(), {760, 440, 400, 200});
}

TEST_F(UiLayoutTest, EnabledCanvasIsAnOverlaySource) {
    auto& sources = rt.service<Overlays>().sources();
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0], canvas);
    // The sources are asked for again after the change, and disabling the canvas is enough to
    // remove it without destroying anything.
    canvas->setEnabled(false);
    EXPECT_TRUE(rt.service<Overlays>().sources().empty());
}

}  // namespace
