/*
 * Checks which object a screen point reaches and how masks, groups and nested canvases change both
 * hits and drawn quads. Each test builds a small tree around the screen centre, probes points with
 * hit, and where drawing matters compares the collected quads. Hits follow draw order from the top
 * down, so later siblings, children and canvases with a higher sort order win.
 */
#include "ui_fixture.h"

using namespace engine;
using engine::testing::expectRectNear;

namespace {

class UiHitTest : public engine::testing::UiTest {};

TEST_F(UiHitTest, TopMostRaycastTargetWins) {
    // Back 400 x 400 and front 200 x 200, both centred; front is the later sibling.
    UiImage& back = imageElement("Back", {400, 400});
    UiImage& front = imageElement("Front", {200, 200});
    SceneObject& backObject = back.object();
    SceneObject& frontObject = front.object();
    // The back image spans x 760..1160 and the front one 860..1060, so 1100 lies on the back image
    // alone.
    const Vec2 centre{960, 540}, edge{1100, 540}, outside{100, 100};

    EXPECT_EQ(hit(centre), &frontObject);
    EXPECT_EQ(hit(edge), &backObject);
    EXPECT_EQ(hit(outside), nullptr);

    // Each block below takes the front image out of the test in one way and then undoes it, so
    // that the next block checks its own cause alone.
    front.raycastTarget = false;
    EXPECT_EQ(hit(centre), &backObject);
    front.raycastTarget = true;

    front.setEnabled(false);
    EXPECT_EQ(hit(centre), &backObject);
    front.setEnabled(true);

    frontObject.setActive(false);
    EXPECT_EQ(hit(centre), &backObject);
    frontObject.setActive(true);

    // Draw order follows sibling order, so as first sibling the front image lies under the back
    // one although it still covers the centre.
    frontObject.transform().setAsFirstSibling();
    EXPECT_EQ(hit(centre), &backObject);
}

TEST_F(UiHitTest, ChildrenAreAboveTheirParent) {
    UiImage& panel = imageElement("Panel", {400, 400});
    UiImage& icon = imageElement(panel.object(), "Icon", {100, 100});
    EXPECT_EQ(hit({960, 540}), &icon.object());
    EXPECT_EQ(hit({1100, 540}), &panel.object());
}

TEST_F(UiHitTest, HitsFollowScaleAndRotation) {
    UiImage& button = imageElement("Button", {200, 100});
    // At full size the button spans x 860..1060. Halved it spans 910..1010, which drops 1050 but
    // keeps 1000. A quarter turn gives x 910..1010 and y 440..640, so 1050 misses again and 630
    // above the centre now hits.
    EXPECT_NE(hit({1050, 540}), nullptr);
    button.transform().setLocalScale({0.5f, 0.5f, 1});
    EXPECT_EQ(hit({1050, 540}), nullptr);
    EXPECT_NE(hit({1000, 540}), nullptr);
    button.transform().setLocalScale({1, 1, 1});
    button.transform().setLocalEulerAngles({0, 0, 90});
    EXPECT_EQ(hit({1050, 540}), nullptr);
    EXPECT_NE(hit({960, 630}), nullptr);
}

TEST_F(UiHitTest, GroupThatDoesNotBlockRaycastsLetsHitsThrough) {
    UiImage& back = imageElement("Back", {400, 400});
    SceneObject& overlay = element("Overlay", {400, 400});
    imageElement(overlay, "Veil", {400, 400});
    auto& group = overlay.addComponent<CanvasGroup>();

    // The veil covers the back image and takes the hit until its group stops blocking. A disabled
    // group counts as absent, so the veil blocks again even though blocksRaycasts is still false.
    EXPECT_NE(hit({960, 540}), &back.object());
    group.blocksRaycasts = false;
    EXPECT_EQ(hit({960, 540}), &back.object());
    group.setEnabled(false);
    EXPECT_NE(hit({960, 540}), &back.object());
}

TEST_F(UiHitTest, MaskClipsDescendantsAndTheirHits) {
    // Mask 200 x 200 at the centre: x 860..1060, y 440..640.
    UiImage& viewport = imageElement("Viewport", {200, 200});
    viewport.object().addComponent<RectMask>();
    UiImage& content = imageElement(viewport.object(), "Content", {200, 600});
    // Inner mask shifted right by 100: the overlap is x 960..1060.
    UiImage& inner = imageElement(content.object(), "Inner", {200, 200}, {100, 0});
    inner.object().addComponent<RectMask>();
    UiImage& deep = imageElement(inner.object(), "Deep", {400, 400});

    // Quads come parent before child: viewport, content, inner, deep. The inner image is cut only
    // by the outer mask, since a mask does not clip its own picture, while the deep one gets the
    // overlap of both masks.
    auto out = quads();
    ASSERT_EQ(out.size(), 4u);
    EXPECT_FALSE(out[0].clipped);  // the mask's own picture is not cut
    EXPECT_TRUE(out[1].clipped);
    expectRectNear(out[1].clip, {860, 440, 200, 200});
    EXPECT_TRUE(out[2].clipped);
    expectRectNear(out[2].clip, {860, 440, 200, 200});
    expectRectNear(out[3].clip, {960, 440, 100, 200});

    EXPECT_EQ(hit({960, 800}), nullptr);  // on the content, outside the mask
    // At 900 the inner image is not reached, as it starts at x 960. At 1000 the deep image is on
    // top and inside both masks.
    EXPECT_EQ(hit({900, 540}), &content.object());
    EXPECT_EQ(hit({1000, 540}), &deep.object());

    viewport.object().getComponent<RectMask>()->setEnabled(false);
    // With the outer mask off, the content's full height of y 240..840 takes hits again, so 800
    // now lands on it.
    EXPECT_EQ(hit({960, 800}), &content.object());
}

TEST_F(UiHitTest, CanvasGroupAlphaMultipliesDescendants) {
    SceneObject& outer = element("Outer", {400, 400});
    auto& outerGroup = outer.addComponent<CanvasGroup>();
    SceneObject& inner = element(outer, "Inner", {400, 400});
    inner.addComponent<CanvasGroup>().setAlpha(0.5f);
    UiImage& image = imageElement(inner, "Image", {100, 100});
    image.setColor({1, 0.5f, 0.25f, 0.8f});
    imageElement("Sibling", {100, 100});

    outerGroup.setAlpha(0.5f);
    auto out = quads();
    ASSERT_EQ(out.size(), 2u);
    // The alphas multiply down the tree: 0.8 x 0.5 x 0.5 = 0.2. Green stays at 0.5 because groups
    // touch alpha alone.
    EXPECT_NEAR(out[0].color.a, 0.2f, 1e-6f);
    EXPECT_EQ(out[0].color.g, 0.5f);
    EXPECT_EQ(out[1].color.a, 1);      // outside the groups
    EXPECT_EQ(image.color().a, 0.8f);  // the graphic's own colour is left alone

    // At zero alpha the image gives no quad at all, so the sibling moves to index 0.
    outerGroup.setAlpha(0);
    out = quads();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].color.a, 1);
}

TEST_F(UiHitTest, CanvasesAreTestedFromTheHighestSortOrder) {
    UiImage& low = imageElement("Low", {200, 200});
    SceneObject& otherObject = rt.createObject("Popup");
    auto& popup = otherObject.addComponent<Canvas>();
    UiImage& high = imageElement(otherObject, "Dialog", {200, 200});

    // The popup was created later, yet the explicit order of 5 puts the first canvas above it.
    // Raising the popup to 10 reverses that.
    canvas->sortOrder = 5;
    EXPECT_EQ(hit({960, 540}), &low.object());
    popup.sortOrder = 10;
    EXPECT_EQ(hit({960, 540}), &high.object());
    popup.setEnabled(false);
    EXPECT_EQ(hit({960, 540}), &low.object());

    // The same order the overlays draw in.
    popup.setEnabled(true);
    auto& sources = rt.service<Overlays>().sources();
    ASSERT_EQ(sources.size(), 2u);
    // The last source is drawn last and so on top, which matches the canvas that hits try first.
    EXPECT_EQ(sources.back(), &popup);
}

TEST_F(UiHitTest, NestedCanvasDrawsOnlyItself) {
    imageElement("Own", {100, 100});
    SceneObject& nested = element("Nested", {100, 100});
    auto& inner = nested.addComponent<Canvas>();
    imageElement(nested, "Inside", {100, 100});
    // The nested canvas cuts its subtree out of the outer one, so the image inside is collected
    // once, by the inner canvas, and not drawn twice.
    EXPECT_EQ(quads().size(), 1u);
    std::vector<ScreenQuad> innerQuads;
    inner.collectQuads(innerQuads);
    EXPECT_EQ(innerQuads.size(), 1u);
}

}  // namespace
