/*
 * Checks the quads an image produces in its simple, sliced and filled forms, by position, area and
 * texture coordinates. A shared sprite, one quarter of the atlas wide and high, is set on an image
 * of known size, and the collected quads are compared with pixel boxes worked out by hand. Filled
 * shapes are judged by total area and by the part of the rect they may touch, so the tests do not
 * depend on how a fill is split into quads.
 */
#include <cmath>
#include <memory>

#include "engine/math/scalar.h"
#include "ui_fixture.h"

using namespace engine;
using engine::testing::boundsOf;
using engine::testing::expectRectNear;

namespace {

// Half the cross product of the two edges from a, positive when the corners run counter-clockwise.
// For (0,0), (2,0), (0,2) it gives 2, and swapping the last two corners gives -2.
float signedArea(Vec2 a, Vec2 b, Vec2 c) {
    return ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
}

// The area a quad covers drawn as the triangles (0,1,2) and (0,2,3); each must face the
// viewer (counter-clockwise), or it would paint outside the shape.
float coveredArea(const ScreenQuad& q) {
    float first = signedArea(q.corners[0], q.corners[1], q.corners[2]);
    float second = signedArea(q.corners[0], q.corners[2], q.corners[3]);
    // The small negative allowance lets a triangle collapsed to a line pass despite rounding,
    // while a really flipped one still fails.
    EXPECT_GE(first, -1e-3f);
    EXPECT_GE(second, -1e-3f);
    return first + second;
}

class UiImageTest : public engine::testing::UiTest {
  protected:
    UiImageTest() {
        auto atlas = std::make_shared<Atlas>();
        atlas->image.width = atlas->image.height = 256;
        auto s = std::make_shared<Sprite>();
        s->atlas = atlas;
        s->u0 = 0.25f, s->v0 = 0.5f, s->u1 = 0.5f, s->v1 = 0.75f;  // 64 x 64 pixels
        s->pixelSize = {64, 64};
        // The 8 is the bottom border and the 24 the top one. Keeping them unequal lets the sliced
        // test notice if the two are swapped.
        s->border = {16, 8, 16, 24};
        sprite = s;
    }
    std::shared_ptr<const Sprite> sprite;
};

TEST_F(UiImageTest, SimpleImageIsOneQuadOverItsRect) {
    UiImage& image = imageElement("Icon", {200, 100});
    image.sprite = sprite;
    image.setColor({1, 0, 0, 0.5f});
    auto out = quads();
    ASSERT_EQ(out.size(), 1u);
    expectRectNear(boundsOf(out[0]), {860, 490, 200, 100});
    EXPECT_EQ(out[0].image, &sprite->atlas->image);
    EXPECT_FALSE(out[0].alphaOnly);
    EXPECT_EQ(out[0].color, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(out[0].uvs[0], (Vec2{0.25f, 0.5f}));
    EXPECT_EQ(out[0].uvs[2], (Vec2{0.5f, 0.75f}));
}

TEST_F(UiImageTest, NullSpriteDrawsPlainColour) {
    imageElement("Backdrop", {200, 100});
    auto out = quads();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].image, nullptr);
}

TEST_F(UiImageTest, PreserveAspectFitsTheSpriteInsideTheRect) {
    // The sprite is shared as const, so the test changes the size on its own copy. A 100 x 50
    // sprite fits a 200 x 200 rect at twice its size, 200 x 100, centred with 50 pixels free above
    // and below.
    auto wide = std::make_shared<Sprite>(*sprite);
    wide->pixelSize = {100, 50};
    UiImage& image = imageElement("Icon", {200, 200});
    image.sprite = wide;
    image.preserveAspect = true;
    auto out = quads();
    ASSERT_EQ(out.size(), 1u);
    expectRectNear(boundsOf(out[0]), {860, 490, 200, 100});
}

TEST_F(UiImageTest, SlicedImageKeepsItsBordersAndScalesThemWithTheCanvas) {
    UiImage& image = imageElement("Panel", {200, 100});
    image.sprite = sprite;
    image.type = UiImage::Type::Sliced;
    // Doubling the screen doubles the canvas scale, so borders must grow with it and not stay at
    // their sprite pixel size.
    for (float canvasScale : {1.0f, 2.0f}) {
        SCOPED_TRACE(canvasScale);
        setScreen(static_cast<int>(1920 * canvasScale), static_cast<int>(1080 * canvasScale));
        // The nine quads run row by row from the bottom left, so index 0 is the bottom left
        // corner, 4 the middle and 8 the top right corner. At scale 1 the middle is 200 - 32 = 168
        // wide and 100 - 32 = 68 high.
        auto out = quads();
        ASSERT_EQ(out.size(), 9u);
        const float left = 860 * canvasScale, bottom = 490 * canvasScale;
        // Bottom left corner: border left 16, bottom 8; middle: what the borders leave.
        expectRectNear(boundsOf(out[0]), {left, bottom, 16 * canvasScale, 8 * canvasScale});
        expectRectNear(boundsOf(out[4]), {left + 16 * canvasScale, bottom + 8 * canvasScale,
                                          168 * canvasScale, 68 * canvasScale});
        expectRectNear(boundsOf(out[8]), {left + 184 * canvasScale, bottom + 76 * canvasScale,
                                          16 * canvasScale, 24 * canvasScale});
        // The corner shows the sprite's corner: 16 of 64 pixels across its quarter of the atlas.
        EXPECT_NEAR(out[0].uvs[2].x, 0.25f + 0.25f * 16 / 64, 1e-6f);
        // Texture coordinates do not depend on the canvas scale: corner 2 of the first quad is at
        // u 0.3125 and v 0.53125 in both passes.
        EXPECT_NEAR(out[0].uvs[2].y, 0.5f + 0.25f * 8 / 64, 1e-6f);
    }
}

TEST_F(UiImageTest, SlicedBordersShrinkWhenTheRectIsSmallerThanThem) {
    UiImage& image = imageElement("Panel", {16, 64});
    image.sprite = sprite;
    image.type = UiImage::Type::Sliced;
    // The side borders need 32 across but the rect has 16, so they are halved. The height of 64
    // still exceeds 8 + 24, so all three rows remain, and two columns by three rows make six
    // quads.
    auto out = quads();
    // No room for a middle column: left and right halves of the border, each 8 wide.
    ASSERT_EQ(out.size(), 6u);
    for (const ScreenQuad& q : out) EXPECT_NEAR(boundsOf(q).width, 8, 1e-3f);
}

struct FillCase {
    UiImage::FillMethod method;
    UiImage::FillOrigin origin;
    bool clockwise;
    float amount;
    // The part of the rect the quads must stay in, in [0,1] of the rect.
    ScreenRect within;
    // The share of the rect covered; radial sweeps cover the amount only at eighths of a turn.
    float coverage;
};

TEST_F(UiImageTest, FilledImageCoversItsFillAmount) {
    using M = UiImage::FillMethod;
    using O = UiImage::FillOrigin;
    // A clockwise sweep from the bottom moves into the left half first, so a quarter fills the
    // lower left and a half the whole left side. An eighth ends on the diagonal of that quarter
    // and covers half of it, 0.125 of the rect. Between eighths the share differs from the amount:
    // 0.1 of a turn is 36 degrees and covers 0.25 x 0.7265 / 2, about 0.091.
    const FillCase cases[] = {
        {M::Horizontal, O::Left, true, 0, {0, 0, 1, 1}, 0},
        {M::Horizontal, O::Left, true, 0.5f, {0, 0, 0.5f, 1}, 0.5f},
        {M::Horizontal, O::Right, true, 0.5f, {0.5f, 0, 0.5f, 1}, 0.5f},
        {M::Horizontal, O::Left, true, 1, {0, 0, 1, 1}, 1},
        {M::Vertical, O::Bottom, true, 0.5f, {0, 0, 1, 0.5f}, 0.5f},
        {M::Vertical, O::Top, true, 0.5f, {0, 0.5f, 1, 0.5f}, 0.5f},
        {M::Vertical, O::Bottom, true, 1, {0, 0, 1, 1}, 1},
        {M::Radial360, O::Bottom, true, 0, {0, 0, 1, 1}, 0},
        {M::Radial360, O::Bottom, true, 0.125f, {0, 0, 0.5f, 0.5f}, 0.125f},
        {M::Radial360, O::Bottom, true, 0.25f, {0, 0, 0.5f, 0.5f}, 0.25f},
        {M::Radial360, O::Bottom, true, 0.5f, {0, 0, 0.5f, 1}, 0.5f},
        {M::Radial360, O::Bottom, false, 0.5f, {0.5f, 0, 0.5f, 1}, 0.5f},
        {M::Radial360, O::Top, true, 0.5f, {0.5f, 0, 0.5f, 1}, 0.5f},
        {M::Radial360, O::Left, true, 0.75f, {0, 0, 1, 1}, 0.75f},
        {M::Radial360, O::Bottom, true, 1, {0, 0, 1, 1}, 1},
        // 36 degrees into a quarter: the triangle to tan(36) of the half side.
        {M::Radial360, O::Bottom, true, 0.1f, {0, 0, 0.5f, 0.5f}, 0.25f * std::tan(36 * kDegToRad) / 2},
        {M::Radial360, O::Bottom, true, 0.6f, {0, 0, 1, 1}, 0.5f + 0.25f * std::tan(36 * kDegToRad) / 2},
    };
    UiImage& image = imageElement("Bar", {200, 100});
    image.sprite = sprite;
    image.type = UiImage::Type::Filled;
    const ScreenRect rect{860, 490, 200, 100};
    // One image is reused for all cases, so every fill setting is written each time and none
    // carries over from the case before.
    for (const FillCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "method " << static_cast<int>(c.method) << " origin " << static_cast<int>(c.origin)
                     << " clockwise " << c.clockwise << " amount " << c.amount);
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        image.setFillAmount(c.amount);
        auto out = quads();
        float area = 0;
        for (const ScreenQuad& q : out) {
            // The area sum alone would accept quads in the wrong place, and the bounds alone would
            // accept gaps. Together they pin down the fill.
            area += coveredArea(q);
            ScreenRect b = boundsOf(q);
            EXPECT_GE(b.x, rect.x + c.within.x * rect.width - 1e-2f);
            EXPECT_LE(b.x + b.width, rect.x + (c.within.x + c.within.width) * rect.width + 1e-2f);
            EXPECT_GE(b.y, rect.y + c.within.y * rect.height - 1e-2f);
            EXPECT_LE(b.y + b.height, rect.y + (c.within.y + c.within.height) * rect.height + 1e-2f);
        }
        // The tolerance is one square pixel out of the rect's 20000.
        EXPECT_NEAR(area, c.coverage * rect.width * rect.height, 1.0f);
        // An empty fill must give no quads, not quads of zero area, which the area check would let
        // through.
        if (c.amount == 0) {
            EXPECT_TRUE(out.empty());
        }
    }
}

TEST_F(UiImageTest, FilledUvsFollowTheCoveredPart) {
    UiImage& image = imageElement("Bar", {200, 100});
    image.sprite = sprite;
    image.type = UiImage::Type::Filled;
    image.setFillAmount(0.5f);
    auto out = quads();
    ASSERT_EQ(out.size(), 1u);
    // Corner 1 is the bottom right one. The sprite's u runs from 0.25 to 0.5, so a half fill ends
    // at 0.375 and crops the sprite instead of squeezing it.
    EXPECT_NEAR(out[0].uvs[1].x, 0.375f, 1e-6f);  // halfway across the sprite's u range
}

TEST_F(UiImageTest, FillAmountStaysBetweenZeroAndOne) {
    UiImage& image = imageElement("Bar", {200, 100});
    image.setFillAmount(1.5f);
    // The setter clamps, so the getter returns the limited value and not the 1.5 passed in.
    EXPECT_EQ(image.fillAmount(), 1);
    image.setFillAmount(-0.5f);
    EXPECT_EQ(image.fillAmount(), 0);
}

}  // namespace

TEST_F(UiImageTest, AMovedUvRectRepeatsTheSpriteInsideItsRegion) {
    UiImage& image = imageElement("Pattern", {200, 100});
    image.sprite = sprite;
    auto whole = quads();
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0].repeatRegion.width, 0);  // a plain image keeps plain atlas uvs

    // The values count in sprites: starting a quarter in, two repeats fit across the width and one
    // fits the height. The uvs therefore run from 0.25 to 2.25 and from -1.5 to -0.5, well outside
    // the atlas range.
    image.uvRect = {0.25f, -1.5f, 2, 1};
    auto out = quads();
    ASSERT_EQ(out.size(), 1u);
    expectRectNear(boundsOf(out[0]), {860, 490, 200, 100});
    EXPECT_EQ(out[0].uvs[0], (Vec2{0.25f, -1.5f}));
    EXPECT_EQ(out[0].uvs[2], (Vec2{2.25f, -0.5f}));
    // The region is the sprite's own place in the atlas, given as origin and size. It is what ties
    // the repeating uvs to this sprite and not to its neighbours in the atlas.
    expectRectNear(out[0].repeatRegion, {0.25f, 0.5f, 0.25f, 0.25f});
}
