/*
 * Draws whole frames through the real renderer and judges them by their pixels or by the number of
 * draw calls. Each test builds cameras, sprites, particles or overlays in the fixture's runtime,
 * steps it, and reads the result back through a screenshot; counts are read after the step. Pixel
 * coordinates start at the bottom left. Sprites that share an atlas share a texture, which is what
 * lets their quads be drawn together, so the tests on counts depend on which sprites were made
 * from which atlas.
 */
#include <cmath>

#include "render_fixture.h"

using namespace engine;
using render_test::pixel;
using render_test::RenderFixture;

namespace {

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1}, kBlack{0, 0, 0, 1};

::testing::AssertionResult looksLike(Color actual, Color expected) {
    // About 5 steps of a 255-step channel, enough for rounding on the way through the GPU and the
    // PNG. Alpha is not compared.
    const float tolerance = 0.02f;
    if (std::fabs(actual.r - expected.r) <= tolerance && std::fabs(actual.g - expected.g) <= tolerance &&
        std::fabs(actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got " << actual.r << "," << actual.g << "," << actual.b << " wanted " << expected.r << ","
           << expected.g << "," << expected.b;
}
// A macro, so a failure is reported at the line of the test and not inside a helper.
#define EXPECT_COLOR(actual, expected) EXPECT_TRUE(looksLike((actual), (expected)))

class RenderFrame : public RenderFixture {};

TEST_F(RenderFrame, ScreenshotShowsSpritesWhereTheCameraSeesThemTheRightWayUp) {
    makeCamera(kRed);
    addSprite(solidSprite(kGreen), {0, 3, 0}, {4, 4});  // upper half of the view
    auto& tinted = addSprite(solidSprite(kWhite), {-3.5f, -3.5f, 0}, {2, 2});
    tinted.setColor(kBlue);
    Image shot = frame();
    ASSERT_EQ(shot.width, kSize);
    // Checked above and below the middle: an image read upside down would swap green and red here.
    EXPECT_COLOR(pixel(shot, 32, 48), kGreen);
    EXPECT_COLOR(pixel(shot, 32, 16), kRed);
    EXPECT_COLOR(pixel(shot, 12, 12), kBlue);
    EXPECT_COLOR(pixel(shot, 60, 60), kRed);
}

TEST_F(RenderFrame, CullingMaskLayersAndDisabledSpritesAreLeftOut) {
    auto& cam = makeCamera(kRed);
    // All layers except 5, the one the green sprite is moved to. Either sprite would cover the
    // centre if it were drawn.
    cam.cullingMask = ~(1u << 5);
    addSprite(solidSprite(kGreen), {0, 0, 0}, {20, 20}).object().setLayer(5);
    addSprite(solidSprite(kBlue), {0, 0, 0}, {20, 20}).setEnabled(false);
    EXPECT_COLOR(pixel(frame(), 32, 32), kRed);
}

TEST_F(RenderFrame, SpritesNearerTheCameraPlaneCoverFartherOnesUnlessSortingOrderSaysOtherwise) {
    struct Case {
        const char* name;
        bool nearAddedFirst;
        int nearOrder, farOrder;
        float farZ;
        Color expected;
        // With 5 here, the near sprite's centre is about 11.2 units from the eye at z = -10, and
        // the far one at z = 1 is 11 away. Sorting by distance to the eye would put blue in front;
        // sorting by depth along the view gives 10 against 11, so green wins.
        float nearX = 0;  // off to the side: farther from the eye, yet nearer the camera's plane
    };
    const Case cases[] = {
        {"near added first", true, 0, 0, 5, kGreen},
        {"near added last", false, 0, 0, 5, kGreen},
        {"far has a higher order", true, 0, 1, 5, kBlue},
        {"same distance: the later one", true, 0, 0, 0, kBlue},
        {"near but off to the side", true, 0, 0, 1, kGreen, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeCamera(kRed);
        auto nearSprite = solidSprite(kGreen), farSprite = solidSprite(kBlue);
        SpriteRenderer* n = nullptr;
        SpriteRenderer* f = nullptr;
        const Vec3 nearAt{c.nearX, 0, 0};
        const Vec2 nearSize{6 + 2 * c.nearX, 6};  // still over the middle of the view
        if (c.nearAddedFirst) n = &addSprite(nearSprite, nearAt, nearSize);
        f = &addSprite(farSprite, {0, 0, c.farZ}, {12, 12});
        // The order of creation matters only in a tie: at equal depth and sorting order, the
        // sprite added later covers the earlier one.
        if (!c.nearAddedFirst) n = &addSprite(nearSprite, nearAt, nearSize);
        n->sortingOrder = c.nearOrder;
        f->sortingOrder = c.farOrder;
        EXPECT_COLOR(pixel(frame(), 32, 32), c.expected);
        // Goes from the last root to the first, so removing one cannot shift those still to come.
        // The camera is a root too, which is why each case makes its own.
        for (int i = rt.activeScene()->rootCount() - 1; i >= 0; --i) rt.activeScene()->root(i).destroy();
        // Gives the destroyed objects a frame to disappear before the next case builds its scene.
        rt.stepFrames(1);
    }
}

TEST_F(RenderFrame, QuadsOfOneAtlasShareADrawCallAndInterleavedAtlasesSplitThem) {
    makeCamera(kBlack);
    auto a = solidSprite(kGreen), b = solidSprite(kBlue);
    // Ten depths, but a single texture: nothing forces the batch to break.
    for (int i = 0; i < 10; ++i) addSprite(a, {i * 0.1f, 0, static_cast<float>(i)});
    rt.stepFrames(1);
    EXPECT_EQ(renderer().drawCalls(), 1);

    // Now b sprites sit between the a sprites in depth: a, b, a, b ... from the back.
    for (int i = 0; i < 10; ++i) addSprite(b, {0, 0, i + 0.5f});
    // The b sprites lie at depths 0.5 to 9.5, so each neighbour in back-to-front order has the
    // other texture. Drawing must follow that order, which leaves 20 runs of one quad.
    rt.stepFrames(2);
    EXPECT_EQ(renderer().drawCalls(), 20);

    // An overlay draws after the cameras in its own run.
    struct Panel : OverlaySource {
        int overlayOrder() const override { return 0; }
        // Even one default quad costs a draw call, 21 in total.
        void collectQuads(std::vector<ScreenQuad>& out) override { out.push_back({}); }
    } panel;
    rt.service<Overlays>().add(panel);
    rt.stepFrames(1);
    EXPECT_EQ(renderer().drawCalls(), 21);
    // The panel is a local of this test while the runtime outlives it, so it must be taken out
    // before it goes away.
    rt.service<Overlays>().remove(panel);
}

TEST_F(RenderFrame, CamerasDrawInDepthOrderAndDepthOnlyClearsKeepWhatIsBelow) {
    auto& back = makeCamera(kRed, /*depth*/ 0);
    auto& top = makeCamera(kBlue, /*depth*/ 1);
    // The second camera leaves the colours beneath it alone, so its blue background must not show
    // anywhere.
    top.clearColorBuffer = false;
    top.cullingMask = 1u << 31;
    // Layer 0 only, so the green sprite on layer 31 can come from the top camera alone.
    back.cullingMask = 1u;
    addSprite(solidSprite(kGreen), {0, 0, 0}, {2, 2}).object().setLayer(31);
    Image shot = frame();
    EXPECT_COLOR(pixel(shot, 32, 32), kGreen);
    EXPECT_COLOR(pixel(shot, 4, 4), kRed);
}

// Counts the pixels along a row that are neither of the two sides' colours.
int softPixelsAcrossEdge(const Image& shot) {
    int soft = 0;
    for (int x = 0; x < shot.width; ++x) {
        float g = pixel(shot, x, shot.height / 2).g;
        if (g > 0.05f && g < 0.95f) ++soft;
    }
    return soft;
}

TEST_F(RenderFrame, BlurSoftensASharpEdge) {
    auto& cam = makeCamera(kBlack);
    // A white sprite over the left half of the view.
    addSprite(solidSprite(kWhite), {-5, 0, 0}, {10, 20});
    int sharp = softPixelsAcrossEdge(frame());
    // One pixel is allowed, for an edge that falls inside a pixel.
    EXPECT_LE(sharp, 1);
    cam.blur = true;
    // The radius scales with the screen height: 300 * 64 / 1080 is about 17.8 pixels.
    cam.blurRadius = 300;  // pixels at 1080 p: about 18 on this small screen
    Image blurred = frame();
    EXPECT_GE(softPixelsAcrossEdge(blurred), 8);
    EXPECT_COLOR(pixel(blurred, 2, 32), kWhite);  // far from the edge the colours stay
    EXPECT_COLOR(pixel(blurred, 61, 32), kBlack);
    EXPECT_EQ(renderer().drawCalls(), 4);  // the sprite, two blur passes, the composite
}

// Covers the screen with one quad of a two-texel glyph image: opaque left, clear right.
struct GlyphPanel : OverlaySource {
    Image glyph;
    bool clipLeftHalf = false;
    GlyphPanel() {
        glyph.width = 2;
        glyph.height = 1;
        // Both texels are black and differ only in alpha, so any colour seen on screen must come
        // from the quad's tint.
        glyph.rgba = {0, 0, 0, 255, 0, 0, 0, 0};
    }
    int overlayOrder() const override { return 0; }
    void collectQuads(std::vector<ScreenQuad>& out) override {
        ScreenQuad q;
        // Matches the 64 pixel test window, so the quad fills it.
        const float s = 64;
        q.corners[0] = {0, 0}, q.corners[1] = {s, 0}, q.corners[2] = {s, s}, q.corners[3] = {0, s};
        q.uvs[0] = {0, 0}, q.uvs[1] = {1, 0}, q.uvs[2] = {1, 1}, q.uvs[3] = {0, 1};
        q.color = Color(1, 1, 0, 1);
        q.image = &glyph;
        // Takes only the alpha from the image; the colour comes from the quad.
        q.alphaOnly = true;
        out.push_back(q);
        // A plain white bar, clipped to the bottom quarter.
        ScreenQuad bar = q;
        bar.image = nullptr;
        bar.alphaOnly = false;
        bar.color = kWhite;
        bar.clipped = true;
        // The bar keeps the full-screen corners, and the clip cuts it to the rows from 0 to 16.
        // That is why (56, 8) is white while (56, 40), under the clear half of the glyph, shows
        // the background.
        bar.clip = {0, 0, s, s / 4};
        out.push_back(bar);
    }
};

TEST_F(RenderFrame, OverlayGlyphsTintTheirAlphaAndClipRectsCutQuads) {
    makeCamera(kBlue);
    GlyphPanel panel;
    rt.service<Overlays>().add(panel);
    Image shot = frame();
    EXPECT_COLOR(pixel(shot, 8, 40), Color(1, 1, 0, 1));  // glyph alpha tinted yellow, not its black
    EXPECT_COLOR(pixel(shot, 56, 40), kBlue);
    EXPECT_COLOR(pixel(shot, 56, 8), kWhite);
    rt.service<Overlays>().remove(panel);
}

TEST_F(RenderFrame, ChangedImagePixelsAreUploadedAgain) {
    makeCamera(kBlack);
    auto atlas = std::make_shared<Atlas>();
    atlas->image.width = atlas->image.height = 1;
    atlas->image.rgba = {255, 0, 0, 255};
    addSprite(spriteOf(atlas), {0, 0, 0}, {20, 20});
    EXPECT_COLOR(pixel(frame(), 32, 32), kRed);
    atlas->image.rgba = {0, 255, 0, 255};
    // The version goes up together with the pixels; it tells the renderer that the texture it
    // uploaded for this image is out of date.
    ++atlas->image.version;
    EXPECT_COLOR(pixel(frame(), 32, 32), kGreen);
}

TEST_F(RenderFrame, ParticlesDrawAsBillboards) {
    makeCamera(kBlack);
    auto& ps = rt.createObject("Sparkles").addComponent<ParticleSystem>();
    // With no steady emission, no speed and a box of zero size, the three particles of the burst
    // all sit at the origin. They cover the centre and leave the corner black.
    ps.emissionRate = 0;
    ps.startSpeed = 0;
    ps.startSize = 3;
    ps.shape = EmitterShape::Box;
    ps.boxSize = {0, 0, 0};
    ps.startColor = kGreen;
    ps.bursts = {{0, 3}};
    Image shot = frame();
    EXPECT_COLOR(pixel(shot, 32, 32), kGreen);
    EXPECT_COLOR(pixel(shot, 4, 4), kBlack);
    // Three particles, one call: they are drawn as one batch.
    EXPECT_EQ(renderer().drawCalls(), 1);
}

TEST_F(RenderFrame, ScreenshotToAnUnwritablePathFails) {
    makeCamera(kBlack);
    // A frame is drawn first, so the path is the only thing left to go wrong.
    rt.stepFrames(1);
    std::string error;
    EXPECT_FALSE(renderer().screenshot("/nonexistent-folder/shot.png", error));
    EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos) << error;
}

// Cached atlases outlive the runtime that first drew them (a new game session, the next test).
TEST_F(RenderFrame, AnAtlasSharedBetweenRuntimesStaysDrawable) {
    auto sprite = solidSprite(kGreen);
    {
        // This runtime and its renderer are gone before the outer one draws, but the window and
        // its GL context stay open. A texture name remembered from here would be stale.
        Runtime first;
        first.service<Renderer>();
        auto& cam = first.createObject("Camera").addComponent<Camera>();
        cam.transform().setPosition({0, 0, -10});
        auto& sr = first.createObject("Sprite").addComponent<SpriteRenderer>();
        sr.sprite = sprite;
        sr.size = {20, 20};
        first.stepFrames(1);
    }
    makeCamera(kRed);
    addSprite(solidSprite(kBlue), {0, 0, 5}, {1, 1});  // a new texture that might reuse a freed name
    addSprite(sprite, {0, 0, 0}, {20, 20});
    // Blue here would mean that the shared atlas was drawn with another sprite's texture.
    EXPECT_COLOR(pixel(frame(), 32, 32), kGreen);
}

}  // namespace

namespace {

// A 24x1 atlas, 4 red texels, 8 green, 8 blue, 4 red: the sprite is the green and blue, between
// red neighbours that must never show.
std::shared_ptr<const Sprite> stripeBetweenRedNeighbours() {
    auto atlas = std::make_shared<Atlas>();
    atlas->image.width = 24;
    atlas->image.height = 1;
    for (int x = 0; x < 24; ++x) {
        const Color c = x < 4 || x >= 20 ? kRed : x < 12 ? kGreen : kBlue;
        for (float v : {c.r, c.g, c.b, c.a}) atlas->image.rgba.push_back(static_cast<uint8_t>(v * 255));
    }
    auto s = std::make_shared<Sprite>();
    s->atlas = atlas;
    // Texels 4 to 20 of 24, so the region covers u from about 0.167 to 0.833.
    s->u0 = 4 / 24.0f, s->u1 = 20 / 24.0f;
    s->pixelSize = {16, 1};
    return s;
}

}  // namespace

TEST_F(RenderFrame, TextureOffsetAndTilingRepeatTheSpriteInsideItsOwnRegion) {
    // The sprite covers the whole view: its left half green, its right half blue.
    struct Case {
        const char* name;
        Vec2 offset, tiling;
        // Reading one pixel from each quarter tells a shift from a repeat: shifting swaps the
        // halves, while two copies alternate the colours.
        Color quarters[4];  // at x = 8, 24, 40, 56
    };
    // Offsets count in widths of the sprite's region, so 0.5 moves by 8 of its 16 texels and the
    // left edge starts at the first blue one. 1.5 and -0.5 land on the same place after wrapping.
    const Case cases[] = {
        {"none", {0, 0}, {1, 1}, {kGreen, kGreen, kBlue, kBlue}},
        {"half a width", {0.5f, 0}, {1, 1}, {kBlue, kBlue, kGreen, kGreen}},
        {"one and a half widths wraps", {1.5f, 0}, {1, 1}, {kBlue, kBlue, kGreen, kGreen}},
        {"backwards", {-0.5f, 0}, {1, 1}, {kBlue, kBlue, kGreen, kGreen}},
        {"two copies", {0, 0}, {2, 1}, {kGreen, kBlue, kGreen, kBlue}},
        {"vertical offset alone repeats the same row", {0, 0.3f}, {1, 1}, {kGreen, kGreen, kBlue, kBlue}},
    };
    makeCamera(kBlack);
    auto& sr = addSprite(stripeBetweenRedNeighbours(), {0, 0, 0}, {12, 12});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sr.textureOffset = c.offset;
        sr.textureTiling = c.tiling;
        Image shot = frame();
        for (int i = 0; i < 4; ++i) EXPECT_COLOR(pixel(shot, 8 + 16 * i, 32), c.quarters[i]);
        // Where the copies meet, filtering stays inside the region: no red from the neighbours.
        if (sr.repeatsTexture()) {
            for (int x = 0; x < kSize; ++x) EXPECT_LT(pixel(shot, x, 32).r, 0.05f) << "x " << x;
        }
    }
}

TEST_F(RenderFrame, ScrollingSpritesStayInTheDrawCallOfTheirAtlas) {
    makeCamera(kBlack);
    auto stripe = stripeBetweenRedNeighbours();
    // Sprites 1, 3 and 5 scroll by 0.25, 0.75 and 1.25 widths, and the others not at all. Mixing
    // the two kinds must not split the batch, so the offset cannot be a setting that changes
    // between draw calls.
    for (int i = 0; i < 6; ++i) {
        auto& sr = addSprite(stripe, {i * 0.1f, 0, static_cast<float>(i)});
        if (i % 2) sr.textureOffset = {0.25f * i, 0};
    }
    rt.stepFrames(1);
    EXPECT_EQ(renderer().drawCalls(), 1);
}

TEST_F(RenderFrame, OverlayQuadsRepeatTheirRegionToo) {
    makeCamera(kBlack);
    auto stripe = stripeBetweenRedNeighbours();
    struct Scrolled : OverlaySource {
        ScreenQuad q;
        int overlayOrder() const override { return 0; }
        void collectQuads(std::vector<ScreenQuad>& out) override { out.push_back(q); }
    } panel;
    const float s = kSize;
    panel.q.corners[0] = {0, 0}, panel.q.corners[1] = {s, 0}, panel.q.corners[2] = {s, s},
    panel.q.corners[3] = {0, s};
    // With a repeat region, these count copies of the region and are not atlas coordinates.
    // Running from 0.5 to 1.5, the left half of the screen shows the second half of the stripe,
    // blue, and the right half wraps round to its green start.
    panel.q.uvs[0] = {0.5f, 0}, panel.q.uvs[1] = {1.5f, 0}, panel.q.uvs[2] = {1.5f, 1},
    panel.q.uvs[3] = {0.5f, 1};
    panel.q.color = kWhite;
    // Points into the stripe's atlas, so the sprite must stay alive until the panel is removed.
    panel.q.image = &stripe->atlas->image;
    // Left, bottom, width and height within the atlas: 4/24, 0, 16/24 and 1.
    panel.q.repeatRegion = {stripe->u0, 0, stripe->u1 - stripe->u0, 1};
    rt.service<Overlays>().add(panel);
    Image shot = frame();
    EXPECT_COLOR(pixel(shot, 16, 32), kBlue);
    EXPECT_COLOR(pixel(shot, 48, 32), kGreen);
    rt.service<Overlays>().remove(panel);
}
